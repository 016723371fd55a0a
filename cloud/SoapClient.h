#pragma once

#include <QMutex>
#include <QString>

#include <memory>

class SoapTransport;

// A SOAP client component: where a service lives (its WSDL location, or an endpoint
// set directly) and the transport that carries the calls. The main window owns one for
// the account service and one for the firmware service; start-up and the region switch
// change their location while worker threads may be reading it, hence the lock.
class SoapClient
{
public:
    explicit SoapClient(std::shared_ptr<SoapTransport> transport);

    QString wsdlLocation() const;
    void setWsdlLocation(const QString &location);
    // Endpoint set directly, used when the WSDL is not consulted.
    QString url() const;
    void setUrl(const QString &url);
    // Where the service is reached: its WSDL location, or the URL set directly when the
    // WSDL is not consulted. Tells one account service from another.
    QString serviceAddress() const;
    QString service() const;
    QString port() const;
    void setServiceAndPort(const QString &service, const QString &port);

    std::shared_ptr<SoapTransport> transport() const { return m_transport; }

private:
    mutable QMutex m_mutex;
    QString m_wsdlLocation;
    QString m_url;
    QString m_service;
    QString m_port;
    std::shared_ptr<SoapTransport> m_transport;
};

// The text that marks the account client as offline; the login refuses to start then.
inline constexpr char serverOfflineLocation[] = "null";
inline constexpr char serverOfflineMessage[] = "Server is offline";
bool isServerOffline(const SoapClient &client);

// The plain endpoint of a WSDL location: every "?wsdl" removed, ignoring case.
QString endpointFromWsdlLocation(QString location);
