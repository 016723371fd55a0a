#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Typed view of one datagram received from a central on the LAN port. A datagram may be
// both a text (handed to the answer handling) and a binary message.

// The 43-byte answer to the discovery broadcast.
struct DiscoveryAnswer
{
    QString mac; // "00-1A-2B-3C-4D-5E"
    QString nome;
    QString versao;
};

// One part of a learnt IR signal: marker 0x80 first part, 0x01 last part, 0x00 complete.
struct IrLearningReport
{
    quint8 marker = 0;
    QByteArray payload; // the raw signal bytes after the 4-byte header
};

// The result of a store-IR-code request.
struct IrStoreAnswer
{
    quint8 result = 0;
};

// The verdict on a whole firmware update: 0 success, anything else failure.
struct FirmwareAnswer
{
    quint8 code = 0;
};

// Acknowledgement of one firmware line: 0 go on, anything else stop.
struct FirmwareAcknowledgement
{
    quint8 result = 0;
};

using CentralMessage = std::variant<std::monostate, DiscoveryAnswer, IrLearningReport,
                                    IrStoreAnswer, FirmwareAnswer, FirmwareAcknowledgement>;

struct ReceivedDatagram
{
    std::optional<QString> text; // every byte as the character of the same code
    CentralMessage message;
    // Why a datagram shaped like a discovery answer was not taken as one: its name or
    // version is not text a central writes (stray or hostile traffic). Empty otherwise.
    QString dropped;
};

namespace DatagramDispatch {

// The listener reads at most this many bytes of a datagram; the rest is lost.
constexpr int ReceiveBufferSize = 900;

ReceivedDatagram classify(const QByteArray &datagram);

} // namespace DatagramDispatch
