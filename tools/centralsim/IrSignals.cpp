/*
 * Builds IR test signals as 16-bit little-endian durations and wraps them in learning reports,
 * each a four-byte header plus its payload.
 */
#include "tools/centralsim/IrSignals.h"

namespace IrSignals {

namespace {

void append(QByteArray &bytes, std::initializer_list<quint16> durations)
{
    for (const quint16 d : durations) {
        bytes.append(char(d & 0xFF));
        bytes.append(char(d >> 8));
    }
}

QByteArray report(quint8 marker, const QByteArray &payload)
{
    QByteArray bytes("\x6F\x00\xC7", 3);
    bytes.append(char(marker));
    return bytes + payload;
}

} // namespace

QByteArray necPress(quint8 address, quint8 command)
{
    // The 32 bits are address, inverted address, command and inverted command, sent from the
    // lowest bit. A 1 bit gets the longer second duration. The whole signal comes to 160 bytes.
    const quint32 bits = quint32(address) | quint32(quint8(~address)) << 8 |
                         quint32(command) << 16 | quint32(quint8(~command)) << 24;
    QByteArray signal;
    append(signal, {1125, 562});
    for (int b = 0; b < 32; ++b)
        append(signal, {70, quint16((bits >> b) & 1 ? 211 : 70)});
    append(signal, {70, 5100});
    for (int i = 0; i < 3; ++i)
        append(signal, {1125, 281, 70, 12000});
    return signal;
}

QList<QByteArray> learningReports(const QByteArray &signal, int parts)
{
    if (parts < 2)
        return {report(0x00, signal)};
    // Split between two durations.
    const qsizetype half = (signal.size() / 4) * 2;
    return {report(0x80, signal.left(half)), report(0x01, signal.mid(half))};
}

} // namespace IrSignals
