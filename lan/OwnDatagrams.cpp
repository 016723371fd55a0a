#include "lan/OwnDatagrams.h"

#include "lan/UdpSender.h"

#include <QNetworkInterface>

namespace {

// How often the host's addresses are read again when an unknown one shows up on the
// sender's port (an interface may come up while the program runs).
constexpr qint64 RefreshMs = 5000;

} // namespace

bool OwnDatagrams::isOwn(quint32 source, quint16 sourcePort)
{
    const quint16 ownPort = m_sender.localPort();
    return ownPort != 0 && sourcePort == ownPort && isLocalAddress(QHostAddress(source));
}

bool OwnDatagrams::isLocalAddress(const QHostAddress &address)
{
    if (address.isLoopback() || m_localAddresses.contains(address))
        return true;
    if (m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < RefreshMs)
        return false;
    m_sinceRefresh.start();
    m_localAddresses = QNetworkInterface::allAddresses();
    return m_localAddresses.contains(address);
}
