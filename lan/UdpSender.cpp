/*
 * Sends IPv4 datagrams from one broadcast-enabled socket, opened on the first send, with m_mutex
 * held. Each datagram sent is recorded in the monitor while it records. The local address in the
 * record is the one the route to the destination picks, found by sourceAddressFor and cached per
 * destination.
 */
#include "lan/UdpSender.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

UdpSender::~UdpSender()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString UdpSender::open()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // On failure m_fd stays negative, so the next send tries to open again.
    if (m_fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Bound now rather than by the first sendto, so that the port is known before any
    // datagram of ours can come back to a listener.
    sockaddr_in local{};
    // Binding to port 0 on any address lets the kernel choose the port that getsockname then
    // reports.
    local.sin_family = AF_INET;
    socklen_t length = sizeof local;
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) == 0 &&
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&local), &length) == 0)
        m_localPort = ntohs(local.sin_port);
    return {};
}

QString UdpSender::send(const QByteArray &datagram, const QString &ip, quint16 port)
{
    bool ok = false;
    // Trimmed so that surrounding spaces still parse; a host name or an IPv6 address is rejected.
    const QHostAddress address(ip.trimmed());
    const quint32 ipv4 = address.toIPv4Address(&ok);
    if (!ok)
        return u"Invalid IPv4 address \"%1\""_s.arg(ip);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(ipv4);

    // The lock covers the lazy open, the send and the address cache used by sourceAddressFor.
    std::lock_guard lock(m_mutex);
    if (m_fd < 0) {
        if (QString error = open(); !error.isEmpty())
            return error;
    }
    const ssize_t sent = ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&to), sizeof to);
    // A failed send returns the errno text, and nothing is recorded.
    if (sent < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (m_monitor.recording()) {
        MonitorEntry entry;
        entry.direction = MonitorDirection::Sent;
        entry.link = m_link;
        entry.local = {sourceAddressFor(ipv4, port), m_localPort};
        entry.peer = {ipv4, port};
        entry.bytes = datagram;
        m_monitor.record(std::move(entry));
    }
    return {};
}

quint32 UdpSender::sourceAddressFor(quint32 destination, quint16 port)
{
    if (const auto known = m_sourceAddresses.constFind(destination);
        known != m_sourceAddresses.cend())
        return *known;
    // Connecting a UDP socket sends nothing; it only picks the route and so the address.
    quint32 source = 0;
    // A separate probe socket is used, so m_fd is never connected and can still send to any
    // address.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        const int on = 1;
        ::setsockopt(probe, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(destination);
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::connect(probe, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr *>(&local), &length) == 0)
            source = ntohl(local.sin_addr.s_addr);
        ::close(probe);
    }
    // The cache is bounded: once it holds 256 destinations it is emptied entirely. When the probe
    // fails, 0 is cached as the source.
    if (m_sourceAddresses.size() >= 256)
        m_sourceAddresses.clear();
    m_sourceAddresses.insert(destination, source);
    return source;
}
