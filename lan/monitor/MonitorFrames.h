#pragma once

#include "lan/monitor/MonitorEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// Rebuilds the Ethernet frames that carried a monitor entry: Ethernet II, IPv4, then UDP
// with the datagram, or TCP with the message. Checksums are computed, so that tools read
// the frames as they read captured ones. Addresses the monitor does not keep are made up
// consistently: a central's Ethernet address is its MAC when known; other hosts get a
// locally administered one made of their IPv4 address; a broadcast goes to ff:ff:ff:ff:ff:ff.
// TCP sequence numbers follow each connection's bytes in both directions, so Wireshark
// follows the streams. Entries must come in the order they were recorded.
class MonitorFrames
{
public:
    // The largest TCP payload of one frame; a longer message takes several.
    static constexpr qsizetype MaxTcpPayload = 65000;

    QList<QByteArray> frames(const MonitorEntry &entry);

private:
    struct Stream
    {
        quint32 programNext = 1;
        quint32 peerNext = 1;
    };

    QByteArray ipv4(quint8 protocol, const MonitorEndpoint &from, const MonitorEndpoint &to,
                    const QByteArray &transport);

    QHash<QByteArray, Stream> m_streams;
    quint16 m_nextId = 1;
};
