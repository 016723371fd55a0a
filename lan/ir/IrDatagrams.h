#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The binary datagrams of IR codes between the program and a central.
namespace IrDatagrams {

// Data bytes carried by one IR code data datagram.
inline constexpr int ChunkBytes = 64;

// The code's words after the first one, two bytes each, low byte first; empty when the
// text fails the size or layout check.
QByteArray codeBytes(const QString &Texto);
// The IR code data datagrams of a code text: 09 00 08, the chunk number from 0, then up
// to 64 bytes each. Empty when the text fails the checks: nothing may be sent then.
QList<QByteArray> codeDataDatagrams(const QString &Texto);
// The store command: 0B 52, the key, the blaster's address low byte then high byte.
QByteArray storeCommand(int key, int address);

} // namespace IrDatagrams

// Puts the parts of learning reports together. A first part (marker 0x80) replaces what
// was kept; a last part (0x01) is appended to whatever was kept, and the whole is the
// signal; a complete report (0x00) is a signal on its own and leaves the kept part alone.
class IrLearningAssembly
{
public:
    // The raw signal to convert when this report completes one.
    std::optional<QByteArray> add(quint8 marker, const QByteArray &payload);

    // The converter reads at most this many bytes of a signal.
    static constexpr int MaxSignalBytes = 32768;

    // The first part of a report waiting for its last part.
    QByteArray CodigoData;
};
