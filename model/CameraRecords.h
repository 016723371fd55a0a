#pragma once

#include "model/TIdObject.h"
#include "model/TileRef.h"

#include <QString>

class TCentral;

// The network settings of an IP camera.
class TCameraJSONNetWorkNetCommon : public TIdObject
{
public:
    TCameraJSONNetWorkNetCommon() { Clear(); }
    // Resets every setting to its default: empty texts, -1 numbers, no high-speed download.
    void Clear();
    // The settings as the one-line text a camera takes in a change request: fourteen
    // members in a fixed order, addresses in the cameras' hexadecimal form, the flag as
    // True or False, ending in a line feed. Raises ConversionError when an address is not
    // a dotted IPv4 address.
    QString toString() const;

    QString GateWay;
    QString HostIP;
    QString HostName;
    int HttpPort = -1;
    QString mac;
    int MaxBps = -1;
    QString MonMode;
    int SSLPort = -1;
    QString Submask;
    int TCPMaxConn = -1;
    int TCPPort = -1;
    QString TransferPlan;
    int UDPPort = -1;
    bool UseHSDownLoad = false;
};

// One IP camera of a central.
class TCameraJSONRecognized : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    TCameraJSONRecognized() { Clear(); }
    // Resets every camera field and its network part to the defaults (texts empty,
    // numbers -1, references nothing); `id` and `modificado` are left alone.
    void Clear();
    // Builds the stream address from the network part and the login, and marks the
    // camera modified.
    void MountURL();

    QString Name;
    TCameraJSONNetWorkNetCommon NetWorkNetCommon;
    int Ret = -1;
    QString SessionID;
    QString NomeApresentacao;
    TCentral *CentralPai = nullptr;
    int IconesID = -1;
    int UserCentralLocal = -1;
    TileRef CarrosselItem;
    int TipoCamera = -1;
    QString URL;
    int Channel = -1;
    QString User;
    QString Password;
};
