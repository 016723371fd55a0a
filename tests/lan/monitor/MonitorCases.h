/*
 * Holds the table of monitor cases together with the builders that make their bytes. cases() pairs
 * each byte sequence with its expected summary and with the link, transport and direction it
 * travels on. The bytes come either from literal hex and text or from the program's own builders
 * (CentralCommands, IrDatagrams, CameraProtocol, LanFraming), so those rows follow the builders
 * whenever they change. entryOf then places a case on addresses and ports as the program records
 * them, ready to be written to a capture or decoded. Every function and the one variable are
 * inline, so several test files can include this header.
 */
#pragma once

#include "lan/monitor/MonitorEntry.h"

#include "lan/CameraProtocol.h"
#include "lan/CentralCommands.h"
#include "lan/LanFraming.h"
#include "lan/ir/IrDatagrams.h"

#include <QList>
#include <QString>

// One datagram or message of every kind the monitor tells apart, with cut and junk
// variants, and the decoding expected of each. The decoder's test and the dissector's
// test read the same table.
namespace MonitorCases {

using namespace Qt::StringLiterals;

// This is shorthand for QByteArray::fromHex, which keeps the table rows short.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The answer is 43 bytes filled with spaces. It holds two lead bytes, the 6-byte MAC at 2, the
// name from 8 padded by the spaces, and the version text at 34 to 38; the last four bytes stay
// spaces.
inline QByteArray discoveryAnswer(const QByteArray &name)
{
    QByteArray answer(43, ' ');
    answer[0] = char(0x6F);
    answer[1] = 0;
    answer.replace(2, 6, hex("001A2B3C4D5E"));
    answer.replace(8, name.size(), name);
    answer.replace(34, 5, "V1.54");
    return answer;
}

// The answer is the search request's header, then the text, then zero padding up to AnswerSize -
// 2, then a newline and a zero byte, so a text that fits gives exactly AnswerSize bytes.
inline QByteArray cameraAnswer(const QByteArray &text)
{
    QByteArray answer = CameraProtocol::searchRequest() + text;
    answer.append(CameraProtocol::AnswerSize - 2 - answer.size(), '\0');
    return answer + "\n" + QByteArray(1, '\0');
}

// The expected summary of the "camera answer" case repeats the Name, MAC, HostIP and Ret fields of
// this body, along with the whole JSON.
inline const QByteArray CameraJson =
    R"({"Name":"Portao","NetWork.NetCommon":{"GateWay":"0x013C570A","HostIP":"0x1E3C570A",)"
    R"("HostName":"LocalHost","HttpPort":80,"MAC":"00:12:41:a2:3c:01","MaxBps":0,)"
    R"("MonMode":"TCP","SSLPort":8443,"Submask":"0x00FFFFFF","TCPMaxConn":10,)"
    R"("TransferPlan":"Quality","UseHSDownLoad":false},"Ret":100,"SessionID":"0x00000001"})";

// what labels the case in test output, and summary is the decoding expected of bytes. peer
// defaults to a central's address, and rows sent as broadcasts set MonitorBroadcast instead.
struct Case
{
    const char *what;
    MonitorLink link;
    MonitorTransport transport;
    MonitorDirection direction;
    QByteArray bytes;
    QString summary;
    quint32 peer = 0x0A573C0A;
};

// These short names let each table row fit on a line or two.
constexpr auto Central = MonitorLink::Central;
constexpr auto Camera = MonitorLink::Camera;
constexpr auto Udp = MonitorTransport::Udp;
constexpr auto Tcp = MonitorTransport::Tcp;
constexpr auto In = MonitorDirection::Received;
constexpr auto Out = MonitorDirection::Sent;

inline QList<Case> cases()
{
    // Byte 9 lies inside the name field, and the control byte put there must make the whole answer
    // undecodable, giving unknown: bytes=43.
    QByteArray junkName = discoveryAnswer("Sala");
    junkName[9] = '\x01';
    // The 0x80 marker makes this a first part, and the 10 bytes after the 4-byte header give
    // payload_bytes=10. In the rows below, 0x01 means the last part, 0x00 a complete report, and
    // any other marker unknown.
    const QByteArray report = hex("6F00C780") + QByteArray(10, '\x11');
    // The trace line is built with the program's own UDP framing, so its expected text holds
    // whatever that framing does.
    QByteArray trace = LanFraming::udpText(u"TCP defines ok"_s);
    // A 20-byte binary head is followed by the settings text and a newline. The expected summary's
    // text= is this value from byte 20 onwards with the newline dropped.
    const QByteArray change = hex("FF00000000000000000000000000FC053E010000") +
                              R"({ "GateWay" : "0x013C570A", "HostIP" : "0x203C570A", )"
                              R"("MAC" : "00:12:41:a2:3c:01", "UseHSDownLoad" : False })"
                              "\n";
    // The rows are grouped by sender. A kind whose decoder checks length, markers or content also
    // gets a cut or altered row, which must fall back to unknown or text rather than decode.
    return {
        // What centrals send.
        {"discovery answer", Central, Udp, In, discoveryAnswer("Sala"),
         u"discovery-answer: mac=00-1A-2B-3C-4D-5E, name=Sala, version=V1.54"_s},
        {"cut discovery answer", Central, Udp, In, discoveryAnswer("Sala").left(42),
         u"unknown: bytes=42"_s},
        {"discovery answer with junk in its name", Central, Udp, In, junkName,
         u"unknown: bytes=43"_s},
        {"first part", Central, Udp, In, report,
         u"ir-learning-report: part=first, payload_bytes=10"_s},
        {"last part", Central, Udp, In, hex("6F00C701AABB"),
         u"ir-learning-report: part=last, payload_bytes=2"_s},
        {"complete report", Central, Udp, In, hex("6F00C700"),
         u"ir-learning-report: part=complete, payload_bytes=0"_s},
        {"report with another marker", Central, Udp, In, hex("6F00C705AABB"),
         u"unknown: bytes=6"_s},
        {"store answer", Central, Udp, In, hex("0B008501"),
         u"ir-store-answer: result=1, meaning=OK"_s},
        {"store answer full", Central, Udp, In, hex("0B008502"),
         u"ir-store-answer: result=2, meaning=memory full"_s},
        {"store answer out of range", Central, Udp, In, hex("0B008509"),
         u"ir-store-answer: result=9, meaning=unknown"_s},
        {"cut store answer", Central, Udp, In, hex("0B0085"), u"unknown: bytes=3"_s},
        {"verdict", Central, Udp, In, hex("96030000"),
         u"firmware-verdict: code=0, meaning=success"_s},
        {"verdict of 5 bytes is text", Central, Udp, In, hex("9603010000"),
         u"text: text=\\x96\\x03\\x01\\x00\\x00"_s},
        {"acknowledgement", Central, Udp, In, hex("0F01020000"),
         u"firmware-ack: result=0, meaning=continue"_s},
        {"refusal", Central, Udp, In, hex("0F01020100"), u"firmware-ack: result=1, meaning=stop"_s},
        {"device", Central, Udp, In, "REGISTERED: MAC%12,V%3,ID%2",
         u"device-announcement: address=12, version=3, type=2"_s},
        {"device with blanks", Central, Udp, In, "REGISTERED: MAC%7 V%2 ID%4",
         u"device-announcement: address=7, version=2, type=4"_s},
        {"device without a number", Central, Udp, In, "REGISTERED: MAC%x,V%3,ID%2",
         u"text: text=REGISTERED: MAC%x,V%3,ID%2"_s},
        {"radio transmitter", Central, Udp, In, "REGISTER MVX OK",
         u"register-mvx-answer: ok=yes, text=REGISTER MVX OK"_s},
        {"radio transmitter refused", Central, Udp, In, "REGISTER MVX ERROR",
         u"register-mvx-answer: ok=no, text=REGISTER MVX ERROR"_s},
        {"learning failed", Central, Udp, In, "CAPTURE IR ERROR",
         u"capture-ir-error: text=CAPTURE IR ERROR"_s},
        {"codes deleted", Central, Udp, In, "DELETE ALL IR OK",
         u"delete-all-ir-answer: ok=yes, text=DELETE ALL IR OK"_s},
        {"deletion elsewhere in the text", Central, Udp, In, "XX DELETE ALL IR OK",
         u"delete-all-ir-answer: ok=no, text=XX DELETE ALL IR OK"_s},
        {"other text", Central, Udp, In, "Ol\xe1\r\n", u"text: text=Ol\u00e1\\x0D\\x0A"_s},
        {"two bytes", Central, Udp, In, "ab", u"unknown: bytes=2"_s},
        {"nothing", Central, Udp, In, {}, u"unknown: bytes=0"_s},
        {"line on the connection", Central, Tcp, In, "STATUS OK\r\n",
         u"central-line: text=STATUS OK"_s},
        // What the program sends to centrals.
        {"discovery", Central, Udp, Out, CentralCommands::discoveryBroadcast(),
         u"discovery-request"_s, MonitorBroadcast},
        {"clock", Central, Udp, Out, hex("0B00031E2D0E000F06E8FF"),
         u"clock: time=14:45:30, weekday=Saturday, day=15, month=6, year_low=232"_s},
        {"store command", Central, Udp, Out, IrDatagrams::storeCommand(5, 519),
         u"ir-store-command: key=5, address=519"_s},
        {"code chunk", Central, Udp, Out, hex("090008012200020057"),
         u"ir-code-chunk: chunk=1, data_bytes=5, words=0022 0002 57"_s},
        {"access interface setting", Central, Udp, Out,
         CentralCommands::accessInterfaceConfig(12, 0),
         u"access-interface-config: address=12, config=0"_s},
        {"user codes cleared", Central, Udp, Out, CentralCommands::accessInterfaceClear(12),
         u"access-interface-clear: address=12"_s},
        {"user code, its digits kept out", Central, Udp, Out,
         *CentralCommands::accessInterfaceUserCode(12, u"1234567"_s, 2),
         u"access-interface-code: address=12, slot=2"_s},
        {"firmware line", Central, Udp, Out, hex("0F00022C01") + "S1050000AABB95" + hex("FF"),
         u"firmware-line: line=300, record=S1050000AABB95"_s},
        {"firmware line without its end", Central, Udp, Out, hex("0F00022C01") + "S105",
         u"unknown: bytes=9"_s},
        {"end of image", Central, Udp, Out, hex("0F0003E803FF"), u"firmware-end: lines=1000"_s},
        {"connection request", Central, Udp, Out, "GET CONFIG DATA TCP", u"connection-request"_s},
        {"command", Central, Udp, Out, "MVXMOTOR MAC%3 ", u"command: text=MVXMOTOR MAC%3 "_s},
        {"trace line", Central, Udp, Out, trace, u"trace-line: text=TCP defines ok"_s,
         MonitorBroadcast},
        {"binary of no known layout", Central, Udp, Out, hex("0F0002"), u"unknown: bytes=3"_s},
        {"command on the connection", Central, Tcp, Out, LanFraming::tcpText(u"EXITCONFIG"_s),
         u"command: text=EXITCONFIG"_s},
        {"RF table", Central, Tcp, Out, QByteArray("RFRX TABLE: ") + hex("0A1B2C"),
         u"rf-table: table_bytes=3, table=0A 1B 2C"_s},
        {"raw bytes on the connection", Central, Tcp, Out, "abc", u"unknown: bytes=3"_s},
        // The cameras' port, both ways.
        {"camera search", Camera, Udp, Out, CameraProtocol::searchRequest(), u"camera-search"_s,
         MonitorBroadcast},
        {"camera change", Camera, Udp, Out, change,
         u"camera-change: mac=00:12:41:a2:3c:01, host_ip=10.87.60.32, text="_s +
             QString::fromLatin1(change.mid(20).chopped(1)),
         MonitorBroadcast},
        {"camera answer", Camera, Udp, In, cameraAnswer(CameraJson),
         u"camera-answer: name=Portao, mac=00:12:41:a2:3c:01, host_ip=10.87.60.30, ret=100, "
         u"json="_s +
             QString::fromLatin1(CameraJson)},
        {"camera answer that is no JSON", Camera, Udp, In, cameraAnswer("hello"),
         u"camera-answer: problem=camera answer is not a JSON object, json=hello"_s},
        {"camera answer a byte short", Camera, Udp, In, cameraAnswer(CameraJson).left(435),
         u"unknown: bytes=435"_s},
        {"cut camera header", Camera, Udp, In, hex("FF0000"), u"unknown: bytes=3"_s},
    };
}

// The case as the program records it, on the real ports: the program sends from a port
// of its own to the centrals' and cameras' ports, and hears them on those ports; centrals
// connect to its TCP port.
inline MonitorEntry entryOf(const Case &c, const QByteArray &bytes)
{
    // This is the program's own address in every entry, while the peer's address comes from the
    // case.
    constexpr quint32 Program = 0x0A573C01;
    const bool sent = c.direction == MonitorDirection::Sent;
    MonitorEntry entry;
    entry.link = c.link;
    entry.transport = c.transport;
    entry.direction = c.direction;
    // UDP traffic on the camera link uses 34569 and traffic on the central link uses 8760.
    const quint16 port = c.link == MonitorLink::Camera ? 34569 : 8760;
    // Whatever the direction, a TCP case sits on the connection a central opens from 51000 to the
    // program's 8762.
    if (c.transport == MonitorTransport::Tcp) {
        entry.local = {Program, 8762};
        entry.peer = {c.peer, 51000};
    } else {
        // Sent datagrams leave from 40001, while received ones arrive on the link's own port,
        // which is also the peer's port. A received camera answer, for example, gets local
        // {Program, 34569} and peer {c.peer, 34569}.
        entry.local = {Program, sent ? quint16(40001) : port};
        entry.peer = {c.peer, port};
    }
    // Because bytes is passed in apart from c, a caller can give a case's addressing to bytes
    // other than its own.
    entry.bytes = bytes;
    return entry;
}

} // namespace MonitorCases
