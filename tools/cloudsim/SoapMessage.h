#pragma once

#include <QHash>
#include <QString>

namespace cloudsim {

// The call carried by a SOAP 1.1 rpc/encoded request: the operation element's name and
// namespace and its parameters by name. Prefixes, whitespace, parameter order, xsi:type
// attributes and multi-reference values (href="#id") are all accepted.
struct SoapCall
{
    QString operation;
    QString ns;
    QHash<QString, QString> parameters;
    QHash<QString, bool> nil; // parameters sent with xsi:nil="true"
};

// Parses a request body; on failure returns false and sets error.
bool parseSoapRequest(const QByteArray &body, SoapCall *call, QString *error);

QByteArray soapIntResponse(const QString &ns, const QString &operation, int value);
QByteArray soapTextResponse(const QString &ns, const QString &operation, const QString &value);
// faultcode is "Client" or "Server".
QByteArray soapFault(const QString &faultcode, const QString &faultstring);

} // namespace cloudsim
