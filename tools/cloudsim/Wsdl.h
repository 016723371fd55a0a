#pragma once

#include <QByteArray>
#include <QString>

struct SoapService;

namespace cloudsim {

// A WSDL 1.1 document (rpc style, SOAP encoding) describing every operation of the service,
// with the endpoint at the given address.
QByteArray makeWsdl(const SoapService &service, const QString &endpoint);

} // namespace cloudsim
