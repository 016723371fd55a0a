#pragma once

#include <QAnyStringView>
#include <QString>

#include <span>
#include <string>

// The two web services the program talks to, described as data: every operation with
// its parameter names, order and types and its result type. The SOAP client builds its
// requests from this table, and the cloud simulator can generate its WSDL from it.

enum class SoapType { Int, String };

struct SoapParameter
{
    const char *name;
    SoapType type;
};

struct SoapOperation
{
    constexpr SoapOperation(const char *name, std::span<const SoapParameter> parameters,
                            SoapType result)
        : name(name), parameters(parameters), result(result),
          nameLength(qsizetype(std::char_traits<char>::length(name)))
    {}

    const char *name;
    std::span<const SoapParameter> parameters;
    SoapType result;
    qsizetype nameLength; // searches compare it first: many names share long beginnings
};

struct SoapService
{
    const char *serviceName;       // e.g. "kivoventrix"
    const char *portName;          // e.g. "kivoventrixPort"
    const char *portTypeName;      // e.g. "kivoventrixPortType"
    const char *targetNamespace;   // e.g. "urn:kivoventrix"
    const char *soapActionPattern; // "%operationName%" stands for the operation's name
    std::span<const SoapOperation> operations;

    // The SOAPAction header value of one operation.
    QString soapAction(const SoapOperation &operation) const;
    // nullptr when the service has no operation of that name.
    const SoapOperation *find(QAnyStringView name) const;
};

// The account service: 86 operations in declaration order.
const SoapService &accountService();
// The firmware service: 2 operations, one SOAP action for both.
const SoapService &firmwareService();

// "xsd:int" or "xsd:string".
QString soapTypeName(SoapType type);
