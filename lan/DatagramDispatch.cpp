#include "lan/DatagramDispatch.h"

#include "app/FuncoesKivo.h"
#include "lan/LanFraming.h"

namespace DatagramDispatch {

namespace {

constexpr int DiscoveryAnswerSize = 43;

quint8 at(const QByteArray &b, qsizetype i)
{
    return quint8(b.at(i));
}

bool startsWith(const QByteArray &b, std::initializer_list<quint8> prefix)
{
    if (b.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const quint8 value : prefix) {
        if (at(b, i++) != value)
            return false;
    }
    return true;
}

CentralMessage binaryMessage(const QByteArray &b)
{
    const qsizetype n = b.size();
    if (n == DiscoveryAnswerSize) {
        if (at(b, 0) == 0x6F)
            return DiscoveryAnswer{GetMAC(b), GetName(b), GetVersion(b)};
        return std::monostate{};
    }
    if (n >= 4 && startsWith(b, {0x6F, 0x00, 0xC7})) {
        const quint8 marker = at(b, 3);
        if (marker == 0x80 || marker == 0x01 || marker == 0x00)
            return IrLearningReport{marker, b.mid(4)};
        return std::monostate{};
    }
    if (n >= 4 && startsWith(b, {0x0B, 0x00, 0x85}))
        return IrStoreAnswer{at(b, 3)};
    if (n == 4 && startsWith(b, {0x96, 0x03}))
        return FirmwareAnswer{at(b, 2)};
    if (n == 5 && startsWith(b, {0x0F, 0x01, 0x02}))
        return FirmwareAcknowledgement{at(b, 3)};
    return std::monostate{};
}

} // namespace

ReceivedDatagram classify(const QByteArray &datagram)
{
    const QByteArray b = datagram.left(ReceiveBufferSize);
    ReceivedDatagram result;
    if (b.size() >= 4 && at(b, 0) != 0x6F && at(b, 0) != 0x0B)
        result.text = LanFraming::latin1Text(b);
    result.message = binaryMessage(b);
    return result;
}

} // namespace DatagramDispatch
