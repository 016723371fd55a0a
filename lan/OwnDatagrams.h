#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>

class UdpSender;

// Tells the datagrams that the program itself sent from those of other hosts. Its
// broadcasts (discovery, trace lines, camera requests) come back to its own listeners;
// they are never answers, and taking one for an answer could make the program answer
// itself for ever. A datagram is the program's own when it comes from the sender's port
// and from one of this host's addresses. Used on one thread (the listener's).
class OwnDatagrams
{
public:
    explicit OwnDatagrams(const UdpSender &sender) : m_sender(sender) {}

    // source is an IPv4 address in host order.
    bool isOwn(quint32 source, quint16 sourcePort);
    const UdpSender &sender() const { return m_sender; }

private:
    bool isLocalAddress(const QHostAddress &address);

    const UdpSender &m_sender;
    QList<QHostAddress> m_localAddresses;
    QElapsedTimer m_sinceRefresh;
};
