#pragma once

#include "tools/centralsim/IrBlasterMemory.h"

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
    QList<IrStoreScriptEntry> irStoreScript; // results per key and attempt before the default
    QList<QByteArray> irLearningReports;     // sent on "CAPTURE IR"; none: "CAPTURE IR ERROR"
    // Answer to each well-formed firmware line of a central that acknowledges lines (from
    // V1.54 on); none: the central stays silent, without acknowledgements or verdict.
    std::optional<int> firmwareAck = 0;
    int firmwareRefuseLine = -1; // this line (0-based) is refused the first time it comes
    // Verdict on a whole image; none: 0 when it arrived complete and well-formed, else 1.
    std::optional<int> firmwareVerdict;
    QString firmwareOut; // folder where each complete image is written as MAC.srec
};

// Parses "00-1A-2B-3C-4D-5E" (or ":" separated); empty when malformed.
QByteArray parseMac(const QString &text);
