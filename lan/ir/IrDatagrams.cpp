/*
 * Turns IR code text into the bytes and chunked datagrams sent to a central, builds the store
 * command, and reassembles learning reports that arrive in parts. codeDataDatagrams builds on
 * codeBytes, so a text failing the checks yields no datagrams at all. IrLearningAssembly keeps a
 * first part between add calls until its last part comes.
 */
#include "lan/ir/IrDatagrams.h"

#include "lan/ir/IrCodeText.h"

#include <QStringList>

namespace IrDatagrams {

QByteArray codeBytes(const QString &Texto)
{
    if (!CheckIrSize(Texto, IrCodeSizeLimit) || !CheckIrCode(Texto))
        return {};
    const QStringList words = Texto.split(u' ');
    QByteArray bytes;
    bytes.reserve(2 * (words.size() - 1));
    // The first word is skipped; each later word becomes two bytes, e.g. 006D gives 6D 00.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const uint value = words.at(i).toUInt(nullptr, 16);
        bytes.append(char(value & 0xFF));
        bytes.append(char((value >> 8) & 0xFF));
    }
    return bytes;
}

QList<QByteArray> codeDataDatagrams(const QString &Texto)
{
    const QByteArray bytes = codeBytes(Texto);
    QList<QByteArray> datagrams;
    // n counts chunks: 130 code bytes give three datagrams carrying 64, 64 and 2 bytes, numbered
    // 0, 1 and 2; only the number's low byte is kept, so it wraps past 255.
    for (qsizetype at = 0, n = 0; at < bytes.size(); at += ChunkBytes, ++n) {
        QByteArray datagram("\x09\x00\x08", 3);
        datagram.append(char(n & 0xFF));
        datagram.append(bytes.mid(at, ChunkBytes));
        datagrams.append(datagram);
    }
    return datagrams;
}

QByteArray storeCommand(int key, int address)
{
    QByteArray command("\x0B\x52", 2);
    command.append(char(key & 0xFF));
    command.append(char(address & 0xFF));
    command.append(char((address >> 8) & 0xFF));
    return command;
}

} // namespace IrDatagrams

std::optional<QByteArray> IrLearningAssembly::add(quint8 marker, const QByteArray &payload)
{
    switch (marker) {
    case 0x80:
        CodigoData = payload;
        return std::nullopt;
    case 0x01:
        CodigoData.append(payload);
        // The converter reads only this much; last parts without a first part must not
        // make the kept bytes grow without end.
        if (CodigoData.size() > MaxSignalBytes)
            CodigoData.truncate(MaxSignalBytes);
        return CodigoData;
    case 0x00:
        return payload;
    default:
        return std::nullopt;
    }
}
