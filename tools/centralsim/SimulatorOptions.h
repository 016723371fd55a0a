#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

// One simulated central: what it announces and the address it answers from.
struct SimulatedCentralConfig
{
    QByteArray mac; // 6 bytes
    QString nome;
    QString versao;
    QHostAddress address;
};

// A device that "presses its button" after "REGISTER DEVICE".
struct SimulatedDevice
{
    int mac = 0;
    int versao = 0;
    int id = 0;
};

struct SimulatorOptions
{
    QList<SimulatedCentralConfig> centrals;
    // Where broadcasts to the centrals' port are received; none for unicast only.
    std::optional<QHostAddress> broadcastListen = QHostAddress(QHostAddress::AnyIPv4);
    quint16 centralPort = 8760;           // the centrals' own port
    quint16 programPort = 8760;           // answers go to the sender's address at this port
    quint16 tcpPort = 8762;               // "GET CONFIG DATA TCP" connects to the sender here
    QList<SimulatedDevice> registrations; // announced one per "REGISTER DEVICE"
    bool mvxOk = true;
    bool deleteAllIrOk = true;
    int irStoreResult = 1;
    QList<QByteArray> irLearningReports; // sent on "CAPTURE IR"; none: "CAPTURE IR ERROR"
    std::optional<int> firmwareAck = 0;  // answer to each firmware line; none: no answer
    int firmwareVerdict = 0;             // answer to the end of a firmware image
};

// Parses "00-1A-2B-3C-4D-5E" (or ":" separated); empty when malformed.
QByteArray parseMac(const QString &text);
