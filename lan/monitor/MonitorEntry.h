#pragma once

#include <QByteArray>
#include <QString>

// One datagram or TCP message that went over the LAN link, as the monitor keeps it: what
// was captured, not yet decoded (MonitorDecoder reads it when someone looks). Copying one
// shares its bytes and texts.

enum class MonitorDirection : quint8 { Sent, Received };
enum class MonitorTransport : quint8 { Udp, Tcp };
// Which link carried it: the centrals' (UDP and TCP) or the cameras' (UDP).
enum class MonitorLink : quint8 { Central, Camera };

// An IPv4 address in host order and a port.
struct MonitorEndpoint
{
    quint32 address = 0;
    quint16 port = 0;

    bool operator==(const MonitorEndpoint &) const = default;
};

struct MonitorEntry
{
    quint64 number = 0; // order of recording, from 1
    qint64 timeUs = 0;  // when it was recorded, in microseconds since the epoch
    MonitorDirection direction = MonitorDirection::Sent;
    MonitorTransport transport = MonitorTransport::Udp;
    MonitorLink link = MonitorLink::Central;
    MonitorEndpoint local;
    MonitorEndpoint peer;
    // The central at the peer address, when its discovery answer has been seen.
    QString centralMac;
    QString centralName;
    QByteArray bytes;
};

// Dotted text of an address in host order.
QString monitorAddressText(quint32 address);

// The limited broadcast address, 255.255.255.255.
inline constexpr quint32 MonitorBroadcast = 0xFFFFFFFFu;
