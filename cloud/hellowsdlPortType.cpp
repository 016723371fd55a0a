/*
 * Binds the firmware service's two operations to SoapPortType calls, each sending its arguments in
 * order under its own name. GethellowsdlPortType gets a transport and an endpoint from
 * resolvePortType and wraps them in a new interface.
 */
#include "cloud/hellowsdlPortType.h"

#include "cloud/SoapClient.h"

using namespace Qt::StringLiterals;

hellowsdlPortType::hellowsdlPortType(std::shared_ptr<SoapTransport> transport, QString endpoint)
    : SoapPortType(firmwareService(), std::move(transport), std::move(endpoint))
{}

std::unique_ptr<hellowsdlPortType> GethellowsdlPortType(bool UseWSDL, const QString &Addr,
                                                        SoapClient *HTTPRIO)
{
    auto [transport, endpoint] = resolvePortType(firmwareService(), UseWSDL, Addr, HTTPRIO);
    return std::make_unique<hellowsdlPortType>(std::move(transport), std::move(endpoint));
}

// The six values go positionally, in the signature's order, and callText returns the answer as
// text.
QString hellowsdlPortType::getfirmware(int produto, int maior_versao, int menor_versao,
                                       const QString &usuario, const QString &mac, int beta)
{
    return callText(u"getfirmware"_s, {produto, maior_versao, menor_versao, usuario, mac, beta});
}

QString hellowsdlPortType::gettabelarx(int produto)
{
    return callText(u"gettabelarx"_s, {produto});
}
