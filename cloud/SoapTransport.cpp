/*
 * Sends one operation as an HTTP POST: the endpoint's URL is parsed only when it changes, the
 * envelope and SOAPAction header come from the service table, and the answer is decoded by the
 * operation's result type.
 */
#include "cloud/SoapTransport.h"

#include "cloud/HttpClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/WebServiceError.h"

using namespace Qt::StringLiterals;

HttpSoapTransport::HttpSoapTransport(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

QUrl HttpSoapTransport::endpointUrl(const QString &endpoint)
{
    std::lock_guard lock(m_endpointMutex);
    // Parses again only when the endpoint text changes; the mutex keeps text and URL paired when
    // threads call with different endpoints.
    if (endpoint != m_endpoint) {
        m_endpoint = endpoint;
        m_endpointUrl = QUrl(endpoint);
    }
    return m_endpointUrl;
}

QVariant HttpSoapTransport::call(const QString &endpoint, const SoapService &service,
                                 const SoapOperation &operation, const QVariantList &args)
{
    HttpRequest request;
    request.url = endpointUrl(endpoint);
    request.method = "POST";
    request.headers = {
        {"Content-Type", "text/xml; charset=utf-8"},
        {"SOAPAction", '"' + service.soapAction(operation).toUtf8() + '"'},
    };
    request.body = buildSoapRequest(service, operation, args);

    const HttpResponse response = m_http->send(request);
    if (response.status < 200 || response.status > 299) {
        // Servers report SOAP faults with status 500; their fault string says more.
        if (const auto fault = soapFaultString(response.body))
            throw WebServiceError(*fault);
        // When the body is not a SOAP fault, the status line and endpoint are reported instead,
        // for example HTTP 404 with its reason.
        throw WebServiceError(u"HTTP %1 %2 from %3"_s.arg(response.status)
                                  .arg(QString::fromUtf8(response.reason), endpoint));
    }
    // Any 2xx body must be a SOAP answer; parseSoapResponse raises otherwise, and also when it
    // holds a fault.
    return parseSoapResponse(response.body, operation.result);
}
