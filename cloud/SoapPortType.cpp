/*
 * Gives the generated service interfaces one calling path: an operation name is looked up in the
 * service table, and the call goes through the transport to the endpoint fixed when the interface
 * was made. resolvePortType picks that endpoint and records the chosen location on the client
 * component the interface is made for.
 */
#include "cloud/SoapPortType.h"

#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/WebServiceError.h"

using namespace Qt::StringLiterals;

SoapPortType::SoapPortType(const SoapService &service, std::shared_ptr<SoapTransport> transport,
                           QString endpoint)
    : m_service(service), m_transport(std::move(transport)), m_endpoint(std::move(endpoint))
{}

QVariant SoapPortType::invoke(const QString &operation, const QVariantList &args)
{
    const SoapOperation *found = m_service.find(operation);
    if (!found)
        throw WebServiceError(
            u"%1 has no operation %2"_s.arg(QLatin1String(m_service.portTypeName), operation));
    return m_transport->call(m_endpoint, m_service, *found, args);
}

int SoapPortType::callInt(const QString &operation, const QVariantList &args)
{
    return invoke(operation, args).toInt();
}

QString SoapPortType::callText(const QString &operation, const QVariantList &args)
{
    return invoke(operation, args).toString();
}

std::pair<std::shared_ptr<SoapTransport>, QString> resolvePortType(const SoapService &service,
                                                                   bool useWsdl,
                                                                   const QString &address,
                                                                   SoapClient *client)
{
    std::shared_ptr<SoapClient> ownClient;
    // Without a client a private one is made with its own HTTP transport; it is freed on return,
    // but the transport handed back is shared and lives on with the interface.
    if (!client) {
        ownClient = std::make_shared<SoapClient>(
            std::make_shared<HttpSoapTransport>(std::make_shared<HttpClient>()));
        client = ownClient.get();
    }
    const QString wsdlLocation = client->wsdlLocation();
    QString target = address;
    if (target.isEmpty())
        target = useWsdl ? wsdlLocation : endpointFromWsdlLocation(wsdlLocation);

    if (useWsdl) {
        // The endpoint a WSDL document of these services names is its own address
        // without "?wsdl", so the document itself is not fetched.
        if (target != wsdlLocation)
            client->setWsdlLocation(target);
        client->setServiceAndPort(QLatin1String(service.serviceName),
                                  QLatin1String(service.portName));
        return {client->transport(), endpointFromWsdlLocation(target)};
    }
    // Without the WSDL the target is stored as the direct URL and used unchanged as the endpoint.
    client->setUrl(target);
    return {client->transport(), target};
}
