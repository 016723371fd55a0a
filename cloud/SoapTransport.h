#pragma once

#include "cloud/ServiceOperations.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <mutex>

class HttpClient;

// Carries one operation call to a service endpoint and returns its result (int or
// QString, by the operation's result type). Failures raise WebServiceError.
// Implementations are safe to call from several threads at once.
class SoapTransport
{
public:
    virtual ~SoapTransport() = default;
    virtual QVariant call(const QString &endpoint, const SoapService &service,
                          const SoapOperation &operation, const QVariantList &args) = 0;
};

// SOAP 1.1 over HTTP POST through a shared HttpClient.
class HttpSoapTransport final : public SoapTransport
{
public:
    explicit HttpSoapTransport(std::shared_ptr<HttpClient> http);

    QVariant call(const QString &endpoint, const SoapService &service,
                  const SoapOperation &operation, const QVariantList &args) override;

    HttpClient &http() const { return *m_http; }

private:
    QUrl endpointUrl(const QString &endpoint);

    std::shared_ptr<HttpClient> m_http;
    // The last endpoint's parsed address: every call of a session goes to the same one.
    std::mutex m_endpointMutex;
    QString m_endpoint;
    QUrl m_endpointUrl;
};
