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
    if (m_fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Bound now rather than by the first sendto, so that the port is known before any
    // datagram of ours can come back to a listener.
    sockaddr_in local{};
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
    const QHostAddress address(ip.trimmed());
    const quint32 ipv4 = address.toIPv4Address(&ok);
    if (!ok)
        return u"Invalid IPv4 address \"%1\""_s.arg(ip);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(ipv4);

    std::lock_guard lock(m_mutex);
    if (m_fd < 0) {
        if (QString error = open(); !error.isEmpty())
            return error;
    }
    const ssize_t sent = ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&to), sizeof to);
    if (sent < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}
