/*
 * Turns one monitor entry into a kind name and named fields for display and capture comments.
 * decode picks a decoder by link, transport and direction: camera traffic, connection traffic, and
 * datagrams to or from a central each have their own. Each decoder tries its known shapes in order
 * and falls back to a generic text, or to an unknown entry carrying only the byte count. Texts
 * pass through printable so that control characters appear as escapes, and kinds names every kind
 * these decoders produce.
 */
#include "lan/monitor/MonitorDecoder.h"

#include "app/FuncoesKivo.h"
#include "lan/CameraProtocol.h"
#include "lan/CentralAnswers.h"
#include "lan/CentralCommands.h"
#include "lan/DatagramDispatch.h"
#include "lan/LanFraming.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Bytes are read unsigned, so values above 0x7F compare and shift as 0 to 255.
quint8 at(const QByteArray &b, qsizetype i)
{
    return quint8(b.at(i));
}

// Low byte first: bytes 34 12 give 0x1234.
int le16(const QByteArray &b, qsizetype i)
{
    return at(b, i) | (at(b, i + 1) << 8);
}

bool startsWith(const QByteArray &b, std::initializer_list<quint8> prefix)
{
    // A datagram shorter than the prefix cannot match.
    if (b.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const quint8 value : prefix) {
        if (at(b, i++) != value)
            return false;
    }
    return true;
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString yesNo(bool value)
{
    return value ? u"yes"_s : u"no"_s;
}

QString text(const QByteArray &bytes)
{
    return MonitorDecoder::printable(LanFraming::latin1Text(bytes));
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

MonitorDecoding unknown(const QByteArray &bytes)
{
    return {u"unknown"_s, {{u"bytes"_s, number(bytes.size())}}};
}

// The texts the program shows for the central's answer to storing an IR code.
QString irStoreMeaning(int result)
{
    static const char *const meanings[] = {"LAST OK",
                                           "OK",
                                           "memory full",
                                           "acknowledgement lost",
                                           "acknowledgement timeout",
                                           "local memory error",
                                           "UDP packet error",
                                           "logic error"};
    // Results outside 0 to 7 show as unknown instead of indexing past the table.
    return result >= 0 && result < 8 ? QString::fromLatin1(meanings[result]) : u"unknown"_s;
}

QString weekday(int day)
{
    // Day 0 shows as Saturday and 1 as Sunday; values outside 0 to 6 show as their number.
    static const char *const names[] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                        "Wednesday", "Thursday", "Friday"};
    return day >= 0 && day < 7 ? QString::fromLatin1(names[day]) : number(day);
}

// The data bytes of an IR code chunk as the code's words, low byte first.
QString irWords(const QByteArray &data)
{
    QStringList words;
    // Bytes pair low first: data 6D 00 22 gives 006D, and the trailing odd byte is shown as two
    // digits, 22.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        words << u"%1"_s.arg(le16(data, i), 4, 16, QLatin1Char('0')).toUpper();
    if (data.size() % 2)
        words << u"%1"_s.arg(at(data, data.size() - 1), 2, 16, QLatin1Char('0')).toUpper();
    return words.join(u' ');
}

MonitorDecoding receivedFromCentral(const QByteArray &bytes)
{
    const ReceivedDatagram received = DatagramDispatch::classify(bytes);
    if (const auto *answer = std::get_if<DiscoveryAnswer>(&received.message))
        return {u"discovery-answer"_s,
                {{u"mac"_s, answer->mac},
                 {u"name"_s, MonitorDecoder::printable(answer->nome)},
                 {u"version"_s, MonitorDecoder::printable(answer->versao)}}};
    if (const auto *report = std::get_if<IrLearningReport>(&received.message)) {
        // Any marker other than 0x80 and 0x01 is reported as complete.
        const QString part = report->marker == 0x80   ? u"first"_s
                             : report->marker == 0x01 ? u"last"_s
                                                      : u"complete"_s;
        return {u"ir-learning-report"_s,
                {{u"part"_s, part}, {u"payload_bytes"_s, number(report->payload.size())}}};
    }
    if (const auto *store = std::get_if<IrStoreAnswer>(&received.message))
        return {
            u"ir-store-answer"_s,
            {{u"result"_s, number(store->result)}, {u"meaning"_s, irStoreMeaning(store->result)}}};
    if (const auto *verdict = std::get_if<FirmwareAnswer>(&received.message))
        return {u"firmware-verdict"_s,
                {{u"code"_s, number(verdict->code)},
                 {u"meaning"_s, verdict->code == 0 ? u"success"_s : u"failure"_s}}};
    if (const auto *ack = std::get_if<FirmwareAcknowledgement>(&received.message))
        return {u"firmware-ack"_s,
                {{u"result"_s, number(ack->result)},
                 {u"meaning"_s, ack->result == 0 ? u"continue"_s : u"stop"_s}}};
    // A datagram that is neither a known binary answer nor text cannot be decoded further.
    if (!received.text)
        return unknown(bytes);

    // Classification works on the raw text; only the shown copy is made printable.
    const QString shown = MonitorDecoder::printable(*received.text);
    const CentralAnswer answer = CentralAnswers::classify(*received.text);
    if (const auto *device = std::get_if<RegisteredDevice>(&answer))
        return {u"device-announcement"_s,
                {{u"address"_s, number(device->mac)},
                 {u"version"_s, number(device->versao)},
                 {u"type"_s, number(device->id)}}};
    if (const auto *mvx = std::get_if<RegisterMvxAnswer>(&answer))
        return {u"register-mvx-answer"_s, {{u"ok"_s, yesNo(mvx->ok)}, {u"text"_s, shown}}};
    if (std::holds_alternative<CaptureIrError>(answer))
        return {u"capture-ir-error"_s, {{u"text"_s, shown}}};
    if (const auto *deleted = std::get_if<DeleteAllIrAnswer>(&answer))
        return {u"delete-all-ir-answer"_s, {{u"ok"_s, yesNo(deleted->ok)}, {u"text"_s, shown}}};
    return {u"text"_s, {{u"text"_s, shown}}};
}

MonitorDecoding sentToCentral(const QByteArray &b, bool broadcast)
{
    const qsizetype n = b.size();
    // The discovery broadcast is matched whole, before any prefix test.
    if (b == CentralCommands::discoveryBroadcast())
        return {u"discovery-request"_s, {}};
    // The time shows byte 5, then 4, then 3, each as two decimal digits: bytes 3 to 5 holding 07
    // 1E 0C show 12:30:07.
    if (n == 11 && startsWith(b, {0x0B, 0x00, 0x03}) && at(b, 10) == 0xFF)
        return {u"clock"_s,
                {{u"time"_s, u"%1:%2:%3"_s.arg(at(b, 5), 2, 10, QLatin1Char('0'))
                                 .arg(at(b, 4), 2, 10, QLatin1Char('0'))
                                 .arg(at(b, 3), 2, 10, QLatin1Char('0'))},
                 {u"weekday"_s, weekday(at(b, 6))},
                 {u"day"_s, number(at(b, 7))},
                 {u"month"_s, number(at(b, 8))},
                 {u"year_low"_s, number(at(b, 9))}}};
    // The key is byte 2 and the address bytes 3 and 4, low first, the layout
    // IrDatagrams::storeCommand builds.
    if (n == 5 && startsWith(b, {0x0B, 0x52}))
        return {u"ir-store-command"_s,
                {{u"key"_s, number(at(b, 2))}, {u"address"_s, number(le16(b, 3))}}};
    // Byte 3 is the chunk number and the rest are the code's data bytes, shown as words.
    if (n >= 4 && startsWith(b, {0x09, 0x00, 0x08})) {
        const QByteArray data = b.mid(4);
        return {u"ir-code-chunk"_s,
                {{u"chunk"_s, number(at(b, 3))},
                 {u"data_bytes"_s, number(data.size())},
                 {u"words"_s, irWords(data)}}};
    }
    if (n == 6 && startsWith(b, {0x14, 0x02}) && at(b, 4) == 0x0C)
        return {u"access-interface-config"_s,
                {{u"address"_s, number(le16(b, 2))}, {u"config"_s, number(at(b, 5))}}};
    if (n == 15 && startsWith(b, {0x14, 0x01}) && at(b, 4) == 0x0C) {
        // The user code's digits are a secret of the house: only the slot is shown.
        if (at(b, 5) == 0xFF && b.mid(6).count('\0') == 9)
            return {u"access-interface-clear"_s, {{u"address"_s, number(le16(b, 2))}}};
        return {u"access-interface-code"_s,
                {{u"address"_s, number(le16(b, 2))}, {u"slot"_s, number(at(b, 5))}}};
    }
    // The record text lies between the line number in bytes 3 and 4 and the trailing FF byte.
    if (n >= 6 && startsWith(b, {0x0F, 0x00, 0x02}) && at(b, n - 1) == 0xFF)
        return {u"firmware-line"_s,
                {{u"line"_s, number(le16(b, 3))}, {u"record"_s, text(b.mid(5, n - 6))}}};
    if (n == 6 && startsWith(b, {0x0F, 0x00, 0x03}) && at(b, 5) == 0xFF)
        return {u"firmware-end"_s, {{u"lines"_s, number(le16(b, 3))}}};
    // Other datagrams are treated as text only when they start with a printable ASCII character.
    if (n == 0 || at(b, 0) < 0x20 || at(b, 0) > 0x7E)
        return unknown(b);
    if (LanFraming::latin1Text(b) == CentralCommands::getConfigDataTcp())
        return {u"connection-request"_s, {}};
    // The same text is a trace line when sent to the broadcast address and a command otherwise.
    return {broadcast ? u"trace-line"_s : u"command"_s, {{u"text"_s, text(b)}}};
}

MonitorDecoding sentOnConnection(const QByteArray &b)
{
    // The table after the prefix is raw bytes, so it is shown in hex rather than as text.
    static const QByteArray rfTable = "RFRX TABLE: ";
    if (b.startsWith(rfTable)) {
        const QByteArray table = b.mid(rfTable.size());
        return {u"rf-table"_s,
                {{u"table_bytes"_s, number(table.size())}, {u"table"_s, hexBytes(table)}}};
    }
    static const QByteArray end("\0\r\n", 3);
    // A command is shown without its 00 0D 0A ending; anything else sent on a connection is
    // unknown.
    if (b.endsWith(end))
        return {u"command"_s, {{u"text"_s, text(b.chopped(end.size()))}}};
    return unknown(b);
}

MonitorDecoding receivedOnConnection(QByteArray b)
{
    // LF is removed first, then CR, so a line ending in CR LF, in LF or in CR alone loses only its
    // ending.
    if (b.endsWith('\n'))
        b.chop(1);
    if (b.endsWith('\r'))
        b.chop(1);
    return {u"central-line"_s, {{u"text"_s, text(b)}}};
}

QString member(const QString &json, const QString &key, const QString &valuePattern)
{
    // valuePattern must hold capture group 1, whose text is returned; key is inserted as
    // regular-expression text, and no match gives an empty text.
    const QRegularExpression pattern(u"\"%1\"\\s*:\\s*%2"_s.arg(key, valuePattern));
    const QRegularExpressionMatch match = pattern.match(json);
    return match.hasMatch() ? match.captured(1) : QString();
}

MonitorDecoding camera(const QByteArray &b)
{
    using namespace CameraProtocol;
    if (b.size() < HeaderSize)
        return unknown(b);
    // The code sits in bytes 14 and 15, low byte first.
    const int code = le16(b, 14);
    if (b.size() == HeaderSize && code == SearchCode)
        return {u"camera-search"_s, {}};
    // Trailing CR and LF are cut from a change body before MAC and HostIP are looked for; each
    // field is added only when found, and the whole body is kept as text either way.
    if (b.size() > HeaderSize && code == ChangeCode) {
        QByteArray body = b.mid(HeaderSize);
        while (body.endsWith('\n') || body.endsWith('\r'))
            body.chop(1);
        const QString shown = text(body);
        MonitorDecoding change{u"camera-change"_s, {}};
        const QString mac = member(shown, u"MAC"_s, u"\"([^\"]*)\""_s);
        const QString hostIp = member(shown, u"HostIP"_s, u"\"(0x[0-9A-Fa-f]{8})\""_s);
        if (!mac.isEmpty())
            change.fields.append({u"mac"_s, mac});
        if (!hostIp.isEmpty())
            change.fields.append({u"host_ip"_s, HexToIP(hostIp)});
        change.fields.append({u"text"_s, shown});
        return change;
    }
    // Anything other than a search, a change or a full-size answer is unknown.
    if (b.size() != AnswerSize)
        return unknown(b);
    QByteArray json = b.mid(HeaderSize, AnswerTextSize);
    // The JSON shown stops at the first NUL and loses trailing blanks and control bytes,
    // everything up to 0x20.
    if (const qsizetype nul = json.indexOf('\0'); nul >= 0)
        json.truncate(nul);
    while (!json.isEmpty() && quint8(json.back()) <= 0x20)
        json.chop(1);
    MonitorDecoding answer{u"camera-answer"_s, {}};
    QString why;
    // readAnswer decides the fields; when it fails, its reason is shown instead, and the raw JSON
    // is appended in both cases.
    if (const auto read = readAnswer(b, &why)) {
        answer.fields = {{u"name"_s, MonitorDecoder::printable(read->Name)},
                         {u"mac"_s, MonitorDecoder::printable(read->MAC)},
                         {u"host_ip"_s, read->HostIP},
                         {u"ret"_s, number(read->Ret)}};
    } else {
        answer.fields = {{u"problem"_s, why}};
    }
    answer.fields.append({u"json"_s, text(json)});
    return answer;
}

} // namespace

namespace MonitorDecoder {

MonitorDecoding decode(const MonitorEntry &entry)
{
    const bool sent = entry.direction == MonitorDirection::Sent;
    // The camera link is checked first, so camera entries are decoded as camera traffic whatever
    // their transport.
    if (entry.link == MonitorLink::Camera)
        return camera(entry.bytes);
    if (entry.transport == MonitorTransport::Tcp)
        return sent ? sentOnConnection(entry.bytes) : receivedOnConnection(entry.bytes);
    // Being sent to MonitorBroadcast is what tells a trace line apart from a command.
    return sent ? sentToCentral(entry.bytes, entry.peer.address == MonitorBroadcast)
                : receivedFromCentral(entry.bytes);
}

const QStringList &kinds()
{
    static const QStringList all = {
        u"discovery-request"_s,
        u"discovery-answer"_s,
        u"trace-line"_s,
        u"command"_s,
        u"connection-request"_s,
        u"device-announcement"_s,
        u"register-mvx-answer"_s,
        u"capture-ir-error"_s,
        u"delete-all-ir-answer"_s,
        u"text"_s,
        u"ir-learning-report"_s,
        u"ir-code-chunk"_s,
        u"ir-store-command"_s,
        u"ir-store-answer"_s,
        u"clock"_s,
        u"access-interface-config"_s,
        u"access-interface-clear"_s,
        u"access-interface-code"_s,
        u"firmware-line"_s,
        u"firmware-end"_s,
        u"firmware-ack"_s,
        u"firmware-verdict"_s,
        u"rf-table"_s,
        u"central-line"_s,
        u"camera-search"_s,
        u"camera-answer"_s,
        u"camera-change"_s,
        u"unknown"_s,
    };
    return all;
}

QString printable(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // C0 controls, DEL and the C1 range become \x escapes: a tab shows as \x09 and U+0085 as
        // \x85.
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            shown += u"\\x"_s + u"%1"_s.arg(uint(code), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

} // namespace MonitorDecoder

QString MonitorDecoding::value(const QString &name) const
{
    // The first field with that name wins; a missing one gives an empty text.
    for (const MonitorField &field : fields) {
        if (field.name == name)
            return field.value;
    }
    return {};
}

QString MonitorDecoding::summary() const
{
    // Kind clock with fields time and day gives "clock: time=12:30:07, day=5"; with no fields,
    // only the kind.
    if (fields.isEmpty())
        return kind;
    QStringList parts;
    for (const MonitorField &field : fields)
        parts << field.name + u'=' + field.value;
    return kind + u": "_s + parts.join(u", "_s);
}
