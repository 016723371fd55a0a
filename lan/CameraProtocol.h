#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class TCameraJSONRecognized;

// What a camera says about itself in its answer to the search request, addresses already
// in the dotted form. The fields keep the names of the answer's members.
struct CameraAnswer
{
    QString Name;
    int Ret = 0;
    QString SessionID;
    // The members of "NetWork.NetCommon".
    QString GateWay;
    QString HostIP;
    QString Submask;
    QString HostName;
    QString MAC;
    QString MonMode;
    QString TransferPlan;
    int HttpPort = 0;
    int MaxBps = 0;
    int SSLPort = 0;
    int TCPMaxConn = 0;
    bool UseHSDownLoad = false;

    bool operator==(const CameraAnswer &) const = default;
};

// The cameras' UDP protocol: every datagram starts with a 20-byte header; the change
// request and the answers go on with a text. Numbers of the header are little-endian.
namespace CameraProtocol {

constexpr int HeaderSize = 20;
// An answer is exactly this long; its text is bytes 20 to 433.
constexpr int AnswerSize = 436;
constexpr int AnswerTextSize = AnswerSize - HeaderSize - 2;
constexpr quint16 SearchCode = 1530;
constexpr quint16 ChangeCode = 1532;
// The change request's size field holds this whatever the length of its text.
constexpr quint32 ChangeSizeField = 318;

// The search request: the header alone.
QByteArray searchRequest();

// The change request for a camera: the header, then its network text one byte per
// character. Raises ConversionError when one of its addresses is not dotted IPv4.
QByteArray changeRequest(const TCameraJSONRecognized &camera);

// Reads one datagram received on the cameras' port. Nothing, with the reason in why,
// when it is not exactly an answer's length, its text is not a JSON object, a member is
// missing or of the wrong kind, or an address is not in the cameras' hexadecimal form.
// Numbers and the flag may also come as texts ("80", "true").
std::optional<CameraAnswer> readAnswer(const QByteArray &datagram, QString *why = nullptr);

// Whether text is an address in the cameras' form: "0x" and eight hexadecimal digits.
bool isHexAddress(const QString &text);

} // namespace CameraProtocol
