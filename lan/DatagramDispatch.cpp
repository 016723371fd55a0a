#include "lan/DatagramDispatch.h"

#include "app/FuncoesKivo.h"
#include "lan/LanFraming.h"

using namespace Qt::StringLiterals;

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

// Whether a text field of a discovery answer holds only what a central writes there: the
// text, then padding of NULs or blanks (blanks may also lead). Any other control character
// (C0 or DEL), wherever it stands, marks stray data, and so does an empty field where a
// central always writes something (its version). Bytes from 0x80 on are taken in the name:
// names are typed on Windows or UTF-8 keyboards, with typographic marks and accented letters.
bool plausibleField(const QByteArray &field, bool highBytes, bool required)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && field.at(begin) == ' ')
        ++begin;
    while (end > begin && (field.at(end - 1) == '\0' || field.at(end - 1) == ' '))
        --end;
    if (required && begin == end)
        return false;
    for (qsizetype i = begin; i < end; ++i) {
        const quint8 c = quint8(field.at(i));
        const bool ascii = c >= 0x20 && c <= 0x7E;
        const bool high = highBytes && c >= 0x80;
        if (!ascii && !high)
            return false;
    }
    return true;
}

} // namespace

ReceivedDatagram classify(const QByteArray &datagram)
{
    const QByteArray b = datagram.left(ReceiveBufferSize);
    ReceivedDatagram result;
    if (b.size() >= 4 && at(b, 0) != 0x6F && at(b, 0) != 0x0B)
        result.text = LanFraming::latin1Text(b);
    result.message = binaryMessage(b);
    if (std::holds_alternative<DiscoveryAnswer>(result.message)) {
        const bool nameOk = plausibleField(b.mid(8, 26), true, false);
        const bool versionOk = plausibleField(b.mid(34, 8), false, true);
        if (!nameOk || !versionOk) {
            result.message = std::monostate{};
            result.dropped =
                QStringLiteral("discovery answer dropped: its %1 is not text a central "
                               "writes (%2)")
                    .arg(nameOk ? u"version"_s : u"name"_s, QString::fromLatin1(b.toHex(' ')));
        }
    }
    return result;
}

} // namespace DatagramDispatch
