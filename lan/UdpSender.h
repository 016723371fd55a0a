#pragma once

#include "lan/monitor/LanMonitor.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <atomic>
#include <mutex>

// The one UDP socket the program sends from: datagrams to centrals and cameras, the
// discovery broadcast and trace lines. It may be used from any thread (the firmware
// sender and the transfer worker send from their own threads), so it is a plain socket
// behind a lock rather than a Qt socket tied to one thread. It opens at the first send
// and stays open. What it sends is recorded to the monitor while someone watches, under
// the link it serves (the listeners that drop its datagrams heard back record theirs
// under the same link).
class UdpSender
{
public:
    explicit UdpSender(MonitorLink link = MonitorLink::Central,
                       LanMonitor &monitor = LanMonitor::process())
        : m_link(link), m_monitor(monitor)
    {}
    ~UdpSender();
    UdpSender(const UdpSender &) = delete;
    UdpSender &operator=(const UdpSender &) = delete;

    // Sends one datagram; answers an empty text on success, else the error text.
    QString send(const QByteArray &datagram, const QString &ip, quint16 port);
    // The port the socket sends from; 0 until the first send opened it.
    quint16 localPort() const { return m_localPort; }
    MonitorLink link() const { return m_link; }
    LanMonitor &monitor() const { return m_monitor; }

private:
    QString open();
    // The address this host sends from towards destination (asked of the routing table
    // once per destination, and only while the monitor records).
    quint32 sourceAddressFor(quint32 destination, quint16 port);

    std::mutex m_mutex;
    int m_fd = -1;
    std::atomic<quint16> m_localPort{0};
    const MonitorLink m_link;
    LanMonitor &m_monitor;
    QHash<quint32, quint32> m_sourceAddresses; // guarded by m_mutex
};
