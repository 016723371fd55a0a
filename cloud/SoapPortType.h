#pragma once

#include "cloud/ServiceOperations.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <utility>

class SoapClient;
class SoapTransport;

// What the generated service interfaces share: the service, its endpoint and the
// transport, and calls by operation name.
class SoapPortType
{
public:
    SoapPortType(const SoapService &service, std::shared_ptr<SoapTransport> transport,
                 QString endpoint);
    virtual ~SoapPortType() = default;

    const SoapService &service() const { return m_service; }
    const QString &endpoint() const { return m_endpoint; }

    // Calls an operation by name with one argument per parameter, converted by the
    // parameter's type; returns an int or a QString. Raises WebServiceError.
    QVariant invoke(const QString &operation, const QVariantList &args);

protected:
    int callInt(const QString &operation, const QVariantList &args);
    QString callText(const QString &operation, const QVariantList &args);

private:
    const SoapService &m_service;
    std::shared_ptr<SoapTransport> m_transport;
    QString m_endpoint;
};

// The transport and endpoint of a new interface on a client component, as the Get
// functions of the services obtain them (see GetkivoventrixPortType).
std::pair<std::shared_ptr<SoapTransport>, QString> resolvePortType(const SoapService &service,
                                                                   bool useWsdl,
                                                                   const QString &address,
                                                                   SoapClient *client);
