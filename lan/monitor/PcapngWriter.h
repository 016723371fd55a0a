#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Writes a capture file in the pcapng format that Wireshark and tcpdump read: one section
// with one Ethernet interface, then one enhanced packet block per frame, time-stamped in
// microseconds and carrying its comments. Numbers are written little-endian, which the
// section header's byte-order mark announces.
class PcapngWriter
{
public:
    explicit PcapngWriter(QIODevice &out) : m_out(out) {}

    // The section header (naming the application that wrote it) and the interface.
    bool begin(const QString &application);
    bool writePacket(qint64 timeUs, const QByteArray &frame, const QStringList &comments);

private:
    bool writeBlock(quint32 type, const QByteArray &body);

    QIODevice &m_out;
};
