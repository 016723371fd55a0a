/*
 * Encodes and checks the camera search protocol's datagrams. Each datagram is a 20-byte header,
 * with 0xFF in byte 0, a little-endian 16-bit code at offset 14 and a 32-bit size at offset 16,
 * followed by text. kindOf sorts datagrams by code. answer wraps answerText's JSON into a
 * fixed-size reply, damaged as a Malformed kind asks. readChange accepts a change request only in
 * one exact text form, with a fixed member order and spacing, then converts each value into a
 * Change.
 */
#include "tools/camerasim/CameraWire.h"

#include <QtEndian>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeaderSize = 20;
// The answer is always 436 bytes: 20 header bytes, at most 414 body bytes, NUL padding, then
// "\n\0". Short gives 435 and Long gives 437.
constexpr int kAnswerSize = 436;
constexpr quint16 kSearchCode = 1530;
constexpr quint16 kAnswerCode = 1531;
constexpr quint16 kChangeCode = 1532;
constexpr quint32 kChangeSizeField = 318;

QByteArray header(quint16 code, quint32 size)
{
    // Bytes 1 to 13 stay zero; only byte 0, the code and the size are written.
    QByteArray bytes(kHeaderSize, '\0');
    bytes[0] = char(0xFF);
    qToLittleEndian(code, bytes.data() + 14);
    qToLittleEndian(size, bytes.data() + 16);
    return bytes;
}

// Reads the fixed form of the network text member by member.
class NetworkTextReader
{
public:
    explicit NetworkTextReader(QByteArray text) : m_text(std::move(text)) {}

    // The text is compared at the current position, and the position moves only on a match, so a
    // failed expect consumes nothing.
    bool expect(const char *literal)
    {
        const QByteArray wanted(literal);
        if (!m_text.mid(m_pos).startsWith(wanted))
            return false;
        m_pos += wanted.size();
        return true;
    }

    // "KEY" : VALUE, the value as it stands (quotes kept for texts).
    bool member(const QByteArray &key, QByteArray *value)
    {
        // The key must sit directly inside quotes and be followed by `" : `, with exactly one
        // space on each side of the colon.
        if (!expect("\"") || !expect(key.constData()) || !expect("\" : "))
            return false;
        qsizetype end = m_pos;
        // A quoted value runs to the next quote and keeps both quotes. An unquoted one runs up to
        // a comma, a space or the end.
        if (m_text.mid(m_pos, 1) == "\"") {
            end = m_text.indexOf('"', m_pos + 1);
            if (end < 0)
                return false;
            ++end;
        } else {
            while (end < m_text.size() && m_text.at(end) != ',' && m_text.at(end) != ' ')
                ++end;
        }
        *value = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        // An empty value, as in `"MaxBps" : ,`, counts as a failure.
        return !value->isEmpty();
    }

    // Used after the closing " }" so that no trailing bytes are accepted.
    bool atEnd() const { return m_pos == m_text.size(); }

private:
    QByteArray m_text;
    qsizetype m_pos = 0;
};

std::optional<QString> quoted(const QByteArray &value)
{
    // Both quotes are required, so a lone `"` of size 1 is rejected.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return std::nullopt;
    return QString::fromLatin1(value.mid(1, value.size() - 2));
}

std::optional<int> integer(const QByteArray &value)
{
    bool ok = false;
    // Base 10 only: "80" parses, while "True" or "0x10" fail.
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<CameraWire::Change> rejected(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

namespace CameraWire {

Kind kindOf(const QByteArray &datagram)
{
    // Anything shorter than the header, or without 0xFF first, is Unknown. So are codes other than
    // search and change, including the answer code.
    if (datagram.size() < kHeaderSize || uchar(datagram.at(0)) != 0xFF)
        return Kind::Unknown;
    const quint16 code = qFromLittleEndian<quint16>(datagram.constData() + 14);
    if (code == kSearchCode)
        return Kind::Search;
    if (code == kChangeCode)
        return Kind::Change;
    return Kind::Unknown;
}

QString hexAddress(const QHostAddress &address)
{
    // The last field of the dotted form comes first.
    return u"0x"_s +
           u"%1"_s.arg(qbswap(address.toIPv4Address()), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QHostAddress> fromHexAddress(const QString &hex)
{
    // Exactly "0x" followed by 8 characters; "0X" is rejected. toUInt with base 16 also accepts
    // lowercase digits.
    if (hex.size() != 10 || !hex.startsWith(u"0x"_s))
        return std::nullopt;
    bool ok = false;
    const quint32 value = hex.mid(2).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QHostAddress(qbswap(value));
}

QString answerText(const SimulatedCameraConfig &camera)
{
    const CameraSettings &s = camera.settings;
    // ordered_json keeps insertion order, so members come out in the order written here.
    nlohmann::ordered_json net;
    net["GateWay"] = hexAddress(s.GateWay).toStdString();
    net["HostIP"] = hexAddress(s.HostIP).toStdString();
    net["HostName"] = s.HostName.toStdString();
    net["HttpPort"] = s.HttpPort;
    net["MAC"] = camera.mac.toStdString();
    net["MaxBps"] = s.MaxBps;
    net["MonMode"] = s.MonMode.toStdString();
    net["SSLPort"] = s.SSLPort;
    net["Submask"] = hexAddress(s.Submask).toStdString();
    net["TCPMaxConn"] = s.TCPMaxConn;
    net["TCPPort"] = s.TCPPort;
    net["TransferPlan"] = s.TransferPlan.toStdString();
    net["UDPPort"] = s.UDPPort;
    net["UseHSDownLoad"] = s.UseHSDownLoad;
    nlohmann::ordered_json json;
    json["Name"] = camera.name.toStdString();
    json["NetWork.NetCommon"] = net;
    json["Ret"] = 100;
    json["SessionID"] = "0x00000000";
    // dump() without an indent writes compact `"key":value` with no spaces, which the HttpPort
    // pattern in answer depends on.
    return QString::fromStdString(json.dump());
}

QByteArray answer(const SimulatedCameraConfig &camera, Malformed malformed)
{
    QString text = answerText(camera);
    if (malformed == Malformed::Text)
        text = u"Name: "_s + camera.name + u", not JSON"_s;
    else if (malformed == Malformed::Type)
        text.replace(u"\"HttpPort\":%1"_s.arg(camera.settings.HttpPort),
                     u"\"HttpPort\":\"eighty\""_s);
    else if (malformed == Malformed::Address)
        text.replace(hexAddress(camera.settings.HostIP), camera.settings.HostIP.toString());

    const QByteArray body = text.toLatin1();
    // The size field holds the full body length even when the body is cut to 414 bytes.
    QByteArray bytes = header(kAnswerCode, quint32(body.size()));
    bytes += body.left(kAnswerSize - kHeaderSize - 2);
    bytes.append(kAnswerSize - 2 - bytes.size(), '\0');
    bytes += QByteArray("\n\0", 2);
    if (malformed == Malformed::Short)
        bytes.chop(1);
    else if (malformed == Malformed::Long)
        bytes.append('\0');
    return bytes;
}

std::optional<Change> readChange(const QByteArray &datagram, QString *why)
{
    if (kindOf(datagram) != Kind::Change)
        return rejected(why, u"not a change request"_s);
    // The size field must read 318 whatever the datagram's real length is.
    if (qFromLittleEndian<quint32>(datagram.constData() + 16) != kChangeSizeField)
        return rejected(why, u"size field is not 318"_s);
    const QByteArray text = datagram.mid(kHeaderSize);
    // The last byte after the header must be the line feed, which is chopped off before parsing.
    if (!text.endsWith('\n'))
        return rejected(why, u"text does not end in a line feed"_s);

    NetworkTextReader reader(text.chopped(1));
    if (!reader.expect("{ "))
        return rejected(why, u"text does not start with \"{ \""_s);
    // Members must appear in exactly this order, each after the first preceded by ", ".
    static const char *const keys[] = {
        "GateWay", "HostIP",  "HostName",   "HttpPort", "MAC",          "MaxBps",  "MonMode",
        "SSLPort", "Submask", "TCPMaxConn", "TCPPort",  "TransferPlan", "UDPPort", "UseHSDownLoad"};
    QMap<QByteArray, QByteArray> values;
    for (const char *key : keys) {
        // values is empty only before the first member, so only that member is read without a
        // separator.
        if (!values.isEmpty() && !reader.expect(", "))
            return rejected(
                why, u"members not separated by \", \" before %1"_s.arg(QLatin1StringView(key)));
        QByteArray value;
        if (!reader.member(key, &value))
            return rejected(why,
                            u"member %1 missing or out of order"_s.arg(QLatin1StringView(key)));
        values.insert(key, value);
    }
    if (!reader.expect(" }") || !reader.atEnd())
        return rejected(why, u"text does not end with \" }\""_s);

    Change change;
    CameraSettings &s = change.settings;
    // Each helper writes its output only when the value parses. A later failure still rejects the
    // whole request.
    const auto address = [&](const char *key, QHostAddress *out) {
        const auto text = quoted(values.value(key));
        const auto parsed = text ? fromHexAddress(*text) : std::nullopt;
        if (parsed)
            *out = *parsed;
        return parsed.has_value();
    };
    const auto number = [&](const char *key, int *out) {
        const auto parsed = integer(values.value(key));
        if (parsed)
            *out = *parsed;
        return parsed.has_value();
    };
    const auto word = [&](const char *key, QString *out) {
        const auto parsed = quoted(values.value(key));
        if (parsed)
            *out = *parsed;
        return parsed.has_value();
    };
    // The flag is a bare word: only True or False are accepted, and any other value makes ok false
    // at the end of the chain.
    const QByteArray flag = values.value("UseHSDownLoad");
    s.UseHSDownLoad = flag == "True";
    // && stops at the first value of the wrong form.
    const bool ok = address("GateWay", &s.GateWay) && address("HostIP", &s.HostIP) &&
                    address("Submask", &s.Submask) && word("HostName", &s.HostName) &&
                    word("MAC", &change.mac) && word("MonMode", &s.MonMode) &&
                    word("TransferPlan", &s.TransferPlan) && number("HttpPort", &s.HttpPort) &&
                    number("MaxBps", &s.MaxBps) && number("SSLPort", &s.SSLPort) &&
                    number("TCPMaxConn", &s.TCPMaxConn) && number("TCPPort", &s.TCPPort) &&
                    number("UDPPort", &s.UDPPort) && (flag == "True" || flag == "False");
    if (!ok)
        return rejected(why, u"a member has a value of the wrong form"_s);
    return change;
}

} // namespace CameraWire
