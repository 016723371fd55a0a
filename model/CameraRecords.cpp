/*
 * Resets camera records to their defaults and builds the two texts a camera uses: the one-line
 * settings of its network part and its RTSP stream address.
 */
#include "model/CameraRecords.h"

#include "app/FuncoesKivo.h"

using namespace Qt::StringLiterals;

void TCameraJSONNetWorkNetCommon::Clear()
{
    GateWay.clear();
    HostIP.clear();
    HostName.clear();
    HttpPort = -1;
    mac.clear();
    MaxBps = -1;
    MonMode.clear();
    SSLPort = -1;
    Submask.clear();
    TCPMaxConn = -1;
    TCPPort = -1;
    TransferPlan.clear();
    UDPPort = -1;
    UseHSDownLoad = false;
}

QString TCameraJSONNetWorkNetCommon::toString() const
{
    // Texts go out as they are, unescaped: the cameras read this exact form.
    const auto text = [](const QString &value) { return u'"' + value + u'"'; };
    const auto number = [](int value) { return QString::number(value); };
    // Gateway, host address and subnet mask are converted by IPToHex and then quoted.
    const auto address = [](const QString &dotted) { return u'"' + IPToHex(dotted) + u'"'; };
    // A list rather than a map, so the members come out in exactly this order.
    const QList<QPair<const char16_t *, QString>> members = {
        {u"GateWay", address(GateWay)},
        {u"HostIP", address(HostIP)},
        {u"HostName", text(HostName)},
        {u"HttpPort", number(HttpPort)},
        {u"MAC", text(mac)},
        {u"MaxBps", number(MaxBps)},
        {u"MonMode", text(MonMode)},
        {u"SSLPort", number(SSLPort)},
        {u"Submask", address(Submask)},
        {u"TCPMaxConn", number(TCPMaxConn)},
        {u"TCPPort", number(TCPPort)},
        {u"TransferPlan", text(TransferPlan)},
        {u"UDPPort", number(UDPPort)},
        {u"UseHSDownLoad", UseHSDownLoad ? u"True"_s : u"False"_s},
    };
    QStringList parts;
    for (const auto &[key, value] : members)
        parts << u'"' + QString::fromUtf16(key) + u"\" : "_s + value;
    // The members are joined with ", " inside "{ " and " }" and the line ends with a line feed.
    return u"{ "_s + parts.join(u", "_s) + u" }\n"_s;
}

void TCameraJSONRecognized::Clear()
{
    Name.clear();
    NetWorkNetCommon.Clear();
    Ret = -1;
    SessionID.clear();
    NomeApresentacao.clear();
    // Only the references are reset; the camera stays in whatever table holds it.
    CentralPai = nullptr;
    IconesID = -1;
    UserCentralLocal = -1;
    CarrosselItem = nullptr;
    TipoCamera = -1;
    URL.clear();
    Channel = -1;
    User.clear();
    Password.clear();
}

void TCameraJSONRecognized::MountURL()
{
    URL = u"rtsp://"_s + NetWorkNetCommon.HostIP + u':' +
          QString::number(NetWorkNetCommon.TCPPort) + u"/user="_s + User + u"&password="_s +
          Password + u"&channel="_s + QString::number(Channel) + u"&stream=0.sdp"_s;
    // The camera is marked changed, because its URL now differs.
    modificado = true;
}
