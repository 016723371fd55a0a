#include "model/CameraRecords.h"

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

void TCameraJSONRecognized::Clear()
{
    Name.clear();
    NetWorkNetCommon.Clear();
    Ret = -1;
    SessionID.clear();
    NomeApresentacao.clear();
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
    modificado = true;
}
