/*
 * Builds each pcapng block in memory and writes it in one call: begin() writes the section header
 * and the single Ethernet interface, then writePacket() adds one enhanced packet block per frame
 * that refers to that interface, so begin() must come first. Every helper keeps block bodies a
 * multiple of four bytes, as the format requires.
 */
#include "lan/monitor/PcapngWriter.h"

#include <QIODevice>
#include <QtEndian>

namespace {

constexpr quint32 SectionHeaderBlock = 0x0A0D0D0A;
constexpr quint32 InterfaceDescriptionBlock = 1;
constexpr quint32 EnhancedPacketBlock = 6;
constexpr quint16 LinkTypeEthernet = 1;
constexpr quint16 OptionEnd = 0;
constexpr quint16 OptionComment = 1;
constexpr quint16 OptionUserApplication = 4;

template <typename T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void pad(QByteArray &out)
{
    while (out.size() % 4)
        out.append('\0');
}

void putOption(QByteArray &out, quint16 code, const QByteArray &value)
{
    put<quint16>(out, code);
    // An option value longer than 65535 bytes is cut to that length; pad() then rounds up to four
    // bytes, so a 5-byte value takes 8.
    put<quint16>(out, quint16(qMin<qsizetype>(value.size(), 0xFFFF)));
    out.append(value.left(0xFFFF));
    pad(out);
}

void endOptions(QByteArray &out)
{
    put<quint16>(out, OptionEnd);
    put<quint16>(out, 0);
}

} // namespace

bool PcapngWriter::writeBlock(quint32 type, const QByteArray &body)
{
    // The twelve bytes are the type, the length, and the length repeated after the body, which
    // lets readers walk the blocks backwards.
    const quint32 length = quint32(body.size() + 12);
    QByteArray block;
    block.reserve(length);
    put<quint32>(block, type);
    put<quint32>(block, length);
    block.append(body);
    put<quint32>(block, length);
    // A short write counts as failure.
    return m_out.write(block) == block.size();
}

bool PcapngWriter::begin(const QString &application)
{
    QByteArray section;
    put<quint32>(section, 0x1A2B3C4D); // byte-order mark
    put<quint16>(section, 1);          // version 1.0
    put<quint16>(section, 0);
    put<qint64>(section, -1); // section length not given
    putOption(section, OptionUserApplication, application.toUtf8());
    endOptions(section);
    if (!writeBlock(SectionHeaderBlock, section))
        return false;

    QByteArray interface;
    put<quint16>(interface, LinkTypeEthernet);
    put<quint16>(interface, 0);
    put<quint32>(interface, 0); // no snapshot length: frames are whole
    return writeBlock(InterfaceDescriptionBlock, interface);
}

bool PcapngWriter::writePacket(qint64 timeUs, const QByteArray &frame, const QStringList &comments)
{
    QByteArray packet;
    put<quint32>(packet, 0); // the interface
    // The 64-bit timestamp goes high word first; with no resolution option, readers take its unit
    // as microseconds.
    put<quint32>(packet, quint32(quint64(timeUs) >> 32));
    put<quint32>(packet, quint32(quint64(timeUs) & 0xFFFFFFFF));
    put<quint32>(packet, quint32(frame.size()));
    put<quint32>(packet, quint32(frame.size()));
    packet.append(frame);
    pad(packet);
    // The end-of-options marker is written only when an option precedes it.
    if (!comments.isEmpty()) {
        for (const QString &comment : comments)
            putOption(packet, OptionComment, comment.toUtf8());
        endOptions(packet);
    }
    return writeBlock(EnhancedPacketBlock, packet);
}
