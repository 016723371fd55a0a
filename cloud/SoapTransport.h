#pragma once

#include "cloud/ServiceOperations.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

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
    std::shared_ptr<HttpClient> m_http;
};
