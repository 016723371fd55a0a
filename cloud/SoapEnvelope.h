#pragma once

#include "cloud/ServiceOperations.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// SOAP 1.1 rpc/encoded messages as the two services exchange them. Only xsd:int and
// xsd:string values travel. Parsing failures raise WebServiceError.

// The request envelope of one call. args holds one value per parameter, in order;
// an int parameter takes anything convertible to int, a string parameter any text.
QByteArray buildSoapRequest(const SoapService &service, const SoapOperation &operation,
                            const QVariantList &args);

// The single return value of an answer, whatever its element name: an int for an int
// operation (nil or empty reads as 0), a QString for a string operation (nil reads as
// empty). A SOAP fault raises WebServiceError with the fault string.
QVariant parseSoapResponse(const QByteArray &answer, SoapType result);

// The readable message of a SOAP fault answer; nullopt for anything else.
std::optional<QString> soapFaultString(const QByteArray &answer);

// A decoded request, for the server side of the protocol.
struct SoapRequest
{
    QString operation;
    QString ns;
    QVariantList args; // in the order of the parameters of the service table
};

// Decodes a request of the given service; arguments are matched by name.
SoapRequest parseSoapRequest(const SoapService &service, const QByteArray &envelope);

// An answer carrying one return value, and a fault answer.
QByteArray buildSoapResponse(const SoapService &service, const SoapOperation &operation,
                             const QVariant &value);
QByteArray buildSoapFault(const QString &faultCode, const QString &faultString);

// The action of a SOAPAction header value, without the quotes SOAP 1.1 puts around it.
QString soapActionFromHeader(const QByteArray &headerValue);
