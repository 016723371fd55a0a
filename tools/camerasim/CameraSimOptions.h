#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

// How a simulated camera misbehaves when it answers a search.
enum class Malformed {
    None,
    Short,   // 435 bytes
    Long,    // 437 bytes
    Text,    // the text is not JSON
    Type,    // "HttpPort" is a word
    Address, // "HostIP" is dotted instead of hexadecimal
};

// The network settings a camera reports and a change request replaces.
struct CameraSettings
{
    QHostAddress HostIP;
    QHostAddress GateWay;
    QHostAddress Submask;
    QString HostName = QStringLiteral("LocalHost");
    int HttpPort = 80;
    int MaxBps = 0;
    QString MonMode = QStringLiteral("TCP");
    int SSLPort = 8443;
    int TCPMaxConn = 10;
    int TCPPort = 34567;
    QString TransferPlan = QStringLiteral("Quality");
    int UDPPort = 34568;
    bool UseHSDownLoad = false;
};

// One simulated camera: its identity, where it starts, and how it answers.
struct SimulatedCameraConfig
{
    QString mac; // as the camera reports it, e.g. "00:12:41:a2:3c:01"
    QString name;
    QString user = QStringLiteral("admin");
    QString password;
    CameraSettings settings;
    bool twice = false; // answers every search twice
    int lateMs = 0;     // answers a search this long after it
    Malformed malformed = Malformed::None;
};

struct CameraSimOptions
{
    QList<SimulatedCameraConfig> cameras;
    // Where broadcasts to the cameras' port are received; none for unicast only.
    std::optional<QHostAddress> broadcastListen = QHostAddress(QHostAddress::AnyIPv4);
    quint16 cameraPort = 34569; // the cameras' own port
    quint16 answerPort = 34569; // answers go to the sender's address at this port
};

// Parses "--camera MAC,NAME,ADDRESS[,USER,PASSWORD]"; the gateway is the address's .1 of
// its /24 network. Nothing when malformed.
std::optional<SimulatedCameraConfig> parseCamera(const QString &fields);
std::optional<Malformed> parseMalformed(const QString &kind);
