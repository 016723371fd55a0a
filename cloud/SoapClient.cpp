/*
 * Keeps a service client's location strings behind one mutex, so each getter returns a consistent
 * copy while start-up or a region switch replaces them from another thread.
 */
#include "cloud/SoapClient.h"

#include "cloud/SoapTransport.h"

using namespace Qt::StringLiterals;

SoapClient::SoapClient(std::shared_ptr<SoapTransport> transport) : m_transport(std::move(transport))
{}

QString SoapClient::serviceAddress() const
{
    QMutexLocker lock(&m_mutex);
    // An empty WSDL location falls back to the URL set directly; a non-empty one wins even when a
    // URL was also set.
    return m_wsdlLocation.isEmpty() ? m_url : m_wsdlLocation;
}

QString SoapClient::wsdlLocation() const
{
    QMutexLocker lock(&m_mutex);
    return m_wsdlLocation;
}

void SoapClient::setWsdlLocation(const QString &location)
{
    QMutexLocker lock(&m_mutex);
    m_wsdlLocation = location;
}

QString SoapClient::url() const
{
    QMutexLocker lock(&m_mutex);
    return m_url;
}

void SoapClient::setUrl(const QString &url)
{
    QMutexLocker lock(&m_mutex);
    m_url = url;
}

QString SoapClient::service() const
{
    QMutexLocker lock(&m_mutex);
    return m_service;
}

QString SoapClient::port() const
{
    QMutexLocker lock(&m_mutex);
    return m_port;
}

void SoapClient::setServiceAndPort(const QString &service, const QString &port)
{
    QMutexLocker lock(&m_mutex);
    // Both names change under one lock, so a reader never sees the new service paired with the old
    // port.
    m_service = service;
    m_port = port;
}

bool isServerOffline(const SoapClient &client)
{
    // Only an exact match with the marker text counts; an empty location is not offline.
    return client.wsdlLocation() == QLatin1String(serverOfflineLocation);
}

QString endpointFromWsdlLocation(QString location)
{
    // Removes every occurrence anywhere in the text, not only at its end: "A?WSDL" gives "A", and
    // a location without it comes back unchanged.
    return location.remove(u"?wsdl"_s, Qt::CaseInsensitive);
}
