#include "pages/cameras/CameraCreation.h"

#include "app/ConversionError.h"
#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "lan/CameraLink.h"
#include "model/EstruturaDeDados.h"

using namespace Qt::StringLiterals;

namespace {

// Cameras take their picture from the catalogue's camera row; this one without it.
constexpr int kDefaultCameraIcon = 7;
constexpr int kCameraType = 200;
// The stream and camera ports every new camera gets, whatever it reports.
constexpr int kStreamPort = 554;
constexpr int kCameraUdpPort = 34569;

} // namespace

bool isDottedIpv4(const QString &ip)
{
    try {
        IPToHex(ip);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

TCameraJSONRecognized *createCamera(TBancoDados &db, TCentral &central, const CameraAnswer &answer)
{
    const QString mac = answer.MAC.toUpper();
    if (central.lcameras.getQtdCameraByMac(mac) > 0)
        return nullptr;
    // A central without a link of the user leaves the camera under none; the upload sweep
    // files it under the link it creates for the central.
    int linkId = -1;
    for (const Tusercentrallocal *link : db.lusercentrallocals) {
        if (link->central_id == central.id) {
            linkId = link->id;
            break;
        }
    }
    int icon = kDefaultCameraIcon;
    for (const Tgerador *row : db.lgeradores) {
        if (row->tipo == kCameraType && row->versao == u"0"_s) {
            icon = row->icones_id;
            break;
        }
    }

    auto *camera = db.create<TCameraJSONRecognized>();
    TCameraJSONNetWorkNetCommon &net = camera->NetWorkNetCommon;
    camera->IconesID = icon;
    camera->Channel = 1;
    camera->User = u"admin"_s;
    camera->TipoCamera = kCameraType;
    camera->Name = answer.Name;
    net.GateWay = answer.GateWay;
    net.HostIP = answer.HostIP;
    net.Submask = answer.Submask;
    camera->NomeApresentacao = LB_CAMERA_DEVICE + net.HostIP;
    camera->CentralPai = &central;
    camera->UserCentralLocal = linkId;
    camera->modificado = true;
    net.HostName = answer.HostName;
    net.MonMode = answer.MonMode;
    net.TransferPlan = answer.TransferPlan;
    net.mac = mac;
    net.HttpPort = answer.HttpPort;
    net.MaxBps = answer.MaxBps;
    net.SSLPort = answer.SSLPort;
    net.TCPMaxConn = answer.TCPMaxConn;
    net.TCPPort = kStreamPort;
    net.UDPPort = kCameraUdpPort;
    net.UseHSDownLoad = answer.UseHSDownLoad;
    camera->Ret = answer.Ret;
    camera->SessionID = answer.SessionID;
    camera->id = 0;
    camera->MountURL();
    central.lcameras.Add(camera);
    return camera;
}

bool changeCameraAddress(CameraLink &link, TCameraJSONRecognized &camera, const QString &ip)
{
    // The change request carries the address in the cameras' hexadecimal form, which only
    // a dotted IPv4 address has.
    if (!isDottedIpv4(ip))
        return false;
    TCameraJSONNetWorkNetCommon &net = camera.NetWorkNetCommon;
    const QString ipAntigo = net.HostIP;
    net.HostIP = ip;
    if (link.DoSendModificarCamera(camera) < 1) {
        net.HostIP = ipAntigo;
        return false;
    }
    // The stream address follows the camera to its new address, and the account learns
    // of it at the next upload.
    camera.MountURL();
    return true;
}
