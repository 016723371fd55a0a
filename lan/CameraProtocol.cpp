/*
 * Builds the cameras' search and change requests and reads their fixed-size answers. A request is
 * a 20-byte header, followed in a change request by the camera's network text. An answer is
 * stripped of trailing NULs and whitespace, parsed as JSON, then read member by member through
 * MemberReader, which keeps only its first problem. readAnswer checks that problem after the
 * top-level members and again after the NetWork.NetCommon members.
 */
#include "lan/CameraProtocol.h"

#include "app/FuncoesKivo.h"
#include "app/MainHelpers.h"
#include "model/CameraRecords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Every byte but the first and the two numbers stays zero; for example, the search request has
// 0xFF at offset 0, 1530 as FA 05 at offset 14, and size 0 in bytes 16 to 19.
QByteArray header(quint16 code, quint32 size)
{
    QByteArray bytes(CameraProtocol::HeaderSize, '\0');
    bytes[0] = char(0xFF);
    qToLittleEndian(code, bytes.data() + 14);
    qToLittleEndian(size, bytes.data() + 16);
    return bytes;
}

// Reads the members of one JSON object, remembering the first member that is missing or
// of the wrong kind.
class MemberReader
{
public:
    // context starts every error message, so the reason tells which object failed.
    MemberReader(const QJsonObject &object, QString context)
        : m_object(object), m_context(std::move(context))
    {}

    QString text(const QString &key)
    {
        const QJsonValue value = member(key);
        if (value.isString())
            return value.toString();
        fail(key, u"not a text"_s);
        return {};
    }

    // A number, or a text of decimal digits, that fits in an int.
    int integer(const QString &key)
    {
        // A double with a fraction or outside int's range fails, such as 80.5 or 3e10; a text is
        // trimmed first, so " 80 " gives 80, and toInt rejects any value beyond int's range.
        const QJsonValue value = member(key);
        if (value.isDouble()) {
            const double number = value.toDouble();
            if (number == std::floor(number) && number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max())
                return int(number);
        } else if (value.isString()) {
            bool ok = false;
            const int number = value.toString().trimmed().toInt(&ok, 10);
            if (ok)
                return number;
        }
        fail(key, u"not an integer"_s);
        return 0;
    }

    // true or false, or the text "true" or "false" in any letter case.
    bool flag(const QString &key)
    {
        // Any other kind, such as the number 1 or the text "yes", fails and answers false.
        const QJsonValue value = member(key);
        if (value.isBool())
            return value.toBool();
        if (value.isString()) {
            const QString word = value.toString().trimmed().toLower();
            if (word == u"true"_s || word == u"false"_s)
                return word == u"true"_s;
        }
        fail(key, u"not a Boolean"_s);
        return false;
    }

    // An address in the cameras' hexadecimal form, answered in the dotted form.
    QString address(const QString &key)
    {
        // Once an earlier read on this reader has failed, it answers empty without looking at the
        // value.
        const QString hex = text(key);
        if (!m_error.isEmpty())
            return {};
        if (CameraProtocol::isHexAddress(hex))
            return HexToIP(hex);
        fail(key, u"not an address of the form 0x0101A8C0"_s);
        return {};
    }

    QJsonObject object(const QString &key)
    {
        const QJsonValue value = member(key);
        if (value.isObject())
            return value.toObject();
        fail(key, u"not an object"_s);
        return {};
    }

    const QString &error() const { return m_error; }

private:
    QJsonValue member(const QString &key)
    {
        // A missing key answers a null value, which then also fails the caller's kind test, but
        // only the "missing" message is kept.
        const auto it = m_object.constFind(key);
        if (it != m_object.constEnd())
            return *it;
        fail(key, u"missing"_s);
        return {};
    }

    void fail(const QString &key, const QString &what)
    {
        // Only the first failure is recorded; with context "camera answer: " and key Ret the
        // message reads: camera answer: "Ret" not an integer.
        if (m_error.isEmpty())
            m_error = m_context + u'"' + key + u"\" "_s + what;
    }

    QJsonObject m_object;
    QString m_context;
    QString m_error;
};

// why may be null, in which case only the empty result tells the caller.
std::optional<CameraAnswer> dropped(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

namespace CameraProtocol {

QByteArray searchRequest()
{
    return header(SearchCode, 0);
}

QByteArray changeRequest(const TCameraJSONRecognized &camera)
{
    // The size field is the fixed 318 whatever the text's length.
    QByteArray bytes = header(ChangeCode, ChangeSizeField);
    const QString text = camera.NetWorkNetCommon.toString();
    bytes.reserve(bytes.size() + text.size());
    // One byte per character: the low 8 bits of its code.
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}

bool isHexAddress(const QString &text)
{
    if (text.size() != 10 || !text.startsWith(u"0x"_s))
        return false;
    for (qsizetype i = 2; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The ASCII test is needed because isDigit also accepts digits of other scripts.
        if (!(c.isDigit() && c.unicode() < 128) && !(c >= u'a' && c <= u'f') &&
            !(c >= u'A' && c <= u'F'))
            return false;
    }
    return true;
}

std::optional<CameraAnswer> readAnswer(const QByteArray &datagram, QString *why)
{
    // The length is checked before any decoding, so a datagram of 435 or 437 bytes is dropped with
    // only its size as the reason.
    if (datagram.size() != AnswerSize)
        return dropped(why,
                       u"camera answer of %1 bytes, not %2"_s.arg(datagram.size()).arg(AnswerSize));
    // Cameras pad their text with NUL bytes and may end it with a line break.
    QString text = ByteArrayToString(datagram);
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1).unicode() == 0 || text.at(end - 1).isSpace()))
        --end;
    text.truncate(end);

    QJsonParseError error{};
    // The trimmed text goes back to UTF-8 because fromJson takes bytes.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return dropped(why, u"camera answer is not a JSON object"_s);

    MemberReader top(document.object(), u"camera answer: "_s);
    CameraAnswer answer;
    const QJsonObject network = top.object(u"NetWork.NetCommon"_s);
    answer.Name = top.text(u"Name"_s);
    answer.Ret = top.integer(u"Ret"_s);
    answer.SessionID = top.text(u"SessionID"_s);
    // When "NetWork.NetCommon" is missing or not an object, network is empty and this check
    // returns before the inner members are read.
    if (!top.error().isEmpty())
        return dropped(why, top.error());

    // A reader of its own, so a problem in the inner object is reported with its own prefix.
    MemberReader net(network, u"camera answer: NetWork.NetCommon "_s);
    answer.GateWay = net.address(u"GateWay"_s);
    answer.HostIP = net.address(u"HostIP"_s);
    answer.Submask = net.address(u"Submask"_s);
    answer.HostName = net.text(u"HostName"_s);
    answer.MAC = net.text(u"MAC"_s);
    answer.MonMode = net.text(u"MonMode"_s);
    answer.TransferPlan = net.text(u"TransferPlan"_s);
    answer.HttpPort = net.integer(u"HttpPort"_s);
    answer.MaxBps = net.integer(u"MaxBps"_s);
    answer.SSLPort = net.integer(u"SSLPort"_s);
    answer.TCPMaxConn = net.integer(u"TCPMaxConn"_s);
    answer.UseHSDownLoad = net.flag(u"UseHSDownLoad"_s);
    if (!net.error().isEmpty())
        return dropped(why, net.error());
    return answer;
}

} // namespace CameraProtocol
