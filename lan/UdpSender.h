#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <atomic>
#include <mutex>

// The one UDP socket the program sends from: datagrams to centrals and cameras, the
// discovery broadcast and trace lines. It may be used from any thread (the firmware
// sender and the transfer worker send from their own threads), so it is a plain socket
// behind a lock rather than a Qt socket tied to one thread. It opens at the first send
// and stays open.
class UdpSender
{
public:
    UdpSender() = default;
    ~UdpSender();
    UdpSender(const UdpSender &) = delete;
    UdpSender &operator=(const UdpSender &) = delete;

    // Sends one datagram; answers an empty text on success, else the error text.
    QString send(const QByteArray &datagram, const QString &ip, quint16 port);
    // The port the socket sends from; 0 until the first send opened it.
    quint16 localPort() const { return m_localPort; }

private:
    QString open();

    std::mutex m_mutex;
    int m_fd = -1;
    std::atomic<quint16> m_localPort{0};
};
