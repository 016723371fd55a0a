/*
 * Rebuilds frames field by field, writing big-endian numbers through put(): frames() orders sender
 * and receiver by the entry's direction, adds the Ethernet header, then a UDP datagram or TCP
 * segments, and ipv4() wraps each one. The TCP counters in m_streams and the IPv4 identification
 * m_nextId persist across calls.
 */
#include "lan/monitor/MonitorFrames.h"

#include <QtEndian>

namespace {

constexpr quint8 Udp = 17;
constexpr quint8 Tcp = 6;

template <typename T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// The Internet checksum over bytes, continuing from sum.
quint16 checksum(const QByteArray &bytes, quint32 sum = 0)
{
    // Adds 16-bit big-endian words, with an odd last byte counted as a high half; carries fold
    // back, so 0x1A2B3 becomes 0xA2B4, and the complement is returned.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        sum += (quint8(bytes.at(i)) << 8) | quint8(bytes.at(i + 1));
    if (bytes.size() % 2)
        sum += quint8(bytes.back()) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

// The sum of the IPv4 pseudo header that UDP and TCP checksums cover.
quint32 pseudoHeaderSum(quint32 from, quint32 to, quint8 protocol, qsizetype length)
{
    // Each address is added as two 16-bit halves; length is the whole segment, header included.
    return (from >> 16) + (from & 0xFFFF) + (to >> 16) + (to & 0xFFFF) + protocol + quint32(length);
}

void setChecksum(QByteArray &segment, qsizetype at, quint32 from, quint32 to, quint8 protocol)
{
    // The checksum field at offset at must still be zero while the sum is taken.
    quint16 sum = checksum(segment, pseudoHeaderSum(from, to, protocol, segment.size()));
    if (protocol == Udp && sum == 0)
        sum = 0xFFFF; // zero would mean "no checksum"
    qToBigEndian(sum, segment.data() + at);
}

QByteArray ethernetAddress(quint32 ip, const QString &centralMac)
{
    if (ip == MonitorBroadcast)
        return QByteArray(6, char(0xFF));
    if (!centralMac.isEmpty()) {
        // Dashes are dropped; text that does not decode to six bytes falls through to a made-up
        // address.
        const QByteArray mac = QByteArray::fromHex(centralMac.toLatin1().replace('-', ""));
        if (mac.size() == 6)
            return mac;
    }
    QByteArray made("\x02\x00", 2);
    put<quint32>(made, ip);
    return made;
}

QByteArray streamKey(const MonitorEntry &entry)
{
    // Local and peer do not swap with direction, so both directions of a connection share one key.
    QByteArray key;
    put<quint32>(key, entry.local.address);
    put<quint16>(key, entry.local.port);
    put<quint32>(key, entry.peer.address);
    put<quint16>(key, entry.peer.port);
    return key;
}

} // namespace

QByteArray MonitorFrames::ipv4(quint8 protocol, const MonitorEndpoint &from,
                               const MonitorEndpoint &to, const QByteArray &transport)
{
    QByteArray packet;
    put<quint8>(packet, 0x45);
    put<quint8>(packet, 0);
    put<quint16>(packet, quint16(20 + transport.size()));
    put<quint16>(packet, m_nextId++);
    put<quint16>(packet, protocol == Tcp ? 0x4000 : 0); // TCP: don't fragment
    put<quint8>(packet, 64);
    put<quint8>(packet, protocol);
    put<quint16>(packet, 0);
    put<quint32>(packet, from.address);
    put<quint32>(packet, to.address);
    // The checksum is taken before the segment is appended, so it covers only the 20 header bytes.
    qToBigEndian(checksum(packet), packet.data() + 10);
    return packet + transport;
}

QList<QByteArray> MonitorFrames::frames(const MonitorEntry &entry)
{
    const bool sent = entry.direction == MonitorDirection::Sent;
    const MonitorEndpoint &from = sent ? entry.local : entry.peer;
    const MonitorEndpoint &to = sent ? entry.peer : entry.local;
    // The destination comes first; the central's MAC goes on whichever side is the peer.
    QByteArray ethernet = ethernetAddress(to.address, sent ? entry.centralMac : QString());
    ethernet += ethernetAddress(from.address, sent ? QString() : entry.centralMac);
    put<quint16>(ethernet, 0x0800);

    QList<QByteArray> frames;
    if (entry.transport == MonitorTransport::Udp) {
        QByteArray datagram;
        put<quint16>(datagram, from.port);
        put<quint16>(datagram, to.port);
        put<quint16>(datagram, quint16(8 + entry.bytes.size()));
        put<quint16>(datagram, 0);
        datagram += entry.bytes;
        setChecksum(datagram, 6, from.address, to.address, Udp);
        frames << ethernet + ipv4(Udp, from, to, datagram);
        return frames;
    }

    // Sequence numbers start at 1 with no handshake; the sender's counter advances by each payload
    // and the other side's counter serves as acknowledgment, so a 130000-byte message gives two
    // 65000-byte segments and moves next by 130000.
    Stream &stream = m_streams[streamKey(entry)];
    quint32 &next = sent ? stream.programNext : stream.peerNext;
    const quint32 acknowledged = sent ? stream.peerNext : stream.programNext;
    // An empty message still yields one segment; the break below ends the loop after it.
    for (qsizetype at = 0; at < entry.bytes.size() || (at == 0 && entry.bytes.isEmpty());
         at += MaxTcpPayload) {
        const QByteArray payload = entry.bytes.mid(at, MaxTcpPayload);
        QByteArray segment;
        put<quint16>(segment, from.port);
        put<quint16>(segment, to.port);
        put<quint32>(segment, next);
        put<quint32>(segment, acknowledged);
        put<quint8>(segment, 0x50);    // 20-byte header
        put<quint8>(segment, 0x18);    // PSH, ACK
        put<quint16>(segment, 0xFFFF); // window
        put<quint16>(segment, 0);
        put<quint16>(segment, 0);
        segment += payload;
        setChecksum(segment, 16, from.address, to.address, Tcp);
        next += quint32(payload.size());
        frames << ethernet + ipv4(Tcp, from, to, segment);
        if (entry.bytes.isEmpty())
            break;
    }
    return frames;
}
