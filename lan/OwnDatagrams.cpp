#include "lan/OwnDatagrams.h"

#include "lan/UdpSender.h"

#include <QNetworkInterface>

namespace {

// How often the host's addresses are read again when an unknown one shows up on the
// sender's port (an interface may come up while the program runs).
constexpr qint64 RefreshMs = 5000;

} // namespace

bool OwnDatagrams::isOwn(const QHostAddress &source, quint16 sourcePort)
{
    const quint16 ownPort = m_sender.localPort();
    return ownPort != 0 && sourcePort == ownPort && isLocalAddress(source);
}

bool OwnDatagrams::isLocalAddress(const QHostAddress &address)
{
    bool ok = false;
    const QHostAddress ipv4(address.toIPv4Address(&ok));
    const QHostAddress &plain = ok ? ipv4 : address;
    if (plain.isLoopback() || m_localAddresses.contains(plain))
        return true;
    if (m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < RefreshMs)
        return false;
    m_sinceRefresh.start();
    m_localAddresses = QNetworkInterface::allAddresses();
    return m_localAddresses.contains(plain);
}
