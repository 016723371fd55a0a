/*
 * Formats monitor entries for the window. It produces the column texts used by the table model,
 * and the detail pane text, which decodes the entry again, lists its fields and ends with a hex
 * dump of sixteen bytes a line.
 */
#include "pages/monitor/MonitorText.h"

#include "app/Messages.h"
#include "lan/monitor/MonitorDecoder.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace MonitorText {

QString time(qint64 timeUs)
{
    // The time of day comes from the milliseconds, and the six-digit fraction from the
    // microseconds directly, so a timeUs ending in 234567 shows .234567.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(timeUs / 1000);
    return at.toString(u"HH:mm:ss."_s) + u"%1"_s.arg(timeUs % 1'000'000, 6, 10, QChar(u'0'));
}

QString direction(MonitorDirection direction)
{
    return direction == MonitorDirection::Sent ? MON_ENVIADO : MON_RECEBIDO;
}

QString central(const MonitorEntry &entry)
{
    if (entry.centralName.isEmpty())
        return entry.centralMac;
    // The name goes through the decoder's printable() before it is joined to the MAC.
    return entry.centralMac + u' ' + MonitorDecoder::printable(entry.centralName);
}

QString endpoint(const MonitorEndpoint &endpoint)
{
    return monitorAddressText(endpoint.address) + u':' + QString::number(endpoint.port);
}

QString hexDump(const QByteArray &bytes)
{
    QString out;
    for (qsizetype line = 0; line < bytes.size(); line += 16) {
        if (line > 0)
            out += u'\n';
        // Each line opens with its offset as four hex digits, for example 0010 for the second
        // line.
        out += u"%1 "_s.arg(line, 4, 16, QChar(u'0'));
        QString chars;
        for (qsizetype i = line; i < line + 16; ++i) {
            if (i - line == 8)
                out += u' ';
            if (i >= bytes.size()) {
                // A short last line is padded to full width so that its character column lines up
                // with the lines above.
                out += u"   "_s;
                continue;
            }
            const auto byte = quint8(bytes.at(i));
            out += u" %1"_s.arg(byte, 2, 16, QChar(u'0'));
            chars += byte >= 0x20 && byte < 0x7F ? QChar(char16_t(byte)) : QChar(u'.');
        }
        out += u"  "_s + chars;
    }
    return out;
}

QString detail(const MonitorEntry &entry)
{
    const MonitorDecoding decoding = MonitorDecoder::decode(entry);
    const bool sent = entry.direction == MonitorDirection::Sent;
    // Sender and receiver follow the direction: a sent entry goes from local to peer, and a
    // received one from peer to local.
    const MonitorEndpoint &from = sent ? entry.local : entry.peer;
    const MonitorEndpoint &to = sent ? entry.peer : entry.local;
    QString out = u"#%1  %2  %3  %4  %5 -> %6"_s.arg(entry.number)
                      .arg(time(entry.timeUs), direction(entry.direction),
                           entry.transport == MonitorTransport::Udp ? u"UDP"_s : u"TCP"_s,
                           endpoint(from), endpoint(to));
    if (!entry.centralMac.isEmpty())
        out += u'\n' + MON_CENTRAL + u": "_s + central(entry);
    out += u"\n\n"_s + MON_TIPO + u": "_s + decoding.kind;
    for (const MonitorField &field : decoding.fields)
        out += u"\n  "_s + field.name + u" = "_s + field.value;
    out += u"\n\n"_s + MON_BYTES.arg(entry.bytes.size()) + u'\n' + hexDump(entry.bytes);
    return out;
}

} // namespace MonitorText
