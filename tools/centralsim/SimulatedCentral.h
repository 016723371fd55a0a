#pragma once

#include "tools/centralsim/FirmwareReceiver.h"
#include "tools/centralsim/IrBlasterMemory.h"
#include "tools/centralsim/RadioTransmitter.h"
#include "tools/centralsim/SimulatorOptions.h"

#include <QObject>
#include <QUdpSocket>

#include <memory>

class QTcpSocket;
class SimulatorLog;

// One central: answers from its own address, so the program sees each central at its own
// IP, and connects back over TCP from that address when asked.
class SimulatedCentral : public QObject
{
    Q_OBJECT

public:
    // registrations is shared by all centrals of the simulator.
    SimulatedCentral(SimulatedCentralConfig config, const SimulatorOptions &options,
                     QList<SimulatedDevice> &registrations, SimulatorLog &log,
                     QObject *parent = nullptr);

    bool open(QString *error);
    const SimulatedCentralConfig &config() const { return m_config; }

    // The 43-byte answer to the discovery broadcast.
    QByteArray discoveryAnswer() const;
    // Acts on one datagram addressed to this central (or broadcast to all).
    void handleDatagram(const QByteArray &datagram, const QHostAddress &from);
    // The central's radio transmitter: its paired channels and the tests it sent.
    const RadioTransmitter &radio() const { return m_radio; }
    // The IR codes written and stored into this central.
    const IrBlasterMemory &irMemory() const { return m_irMemory; }

private:
    void readDatagrams();
    void answer(const QByteArray &bytes, const QHostAddress &to);
    void connectBack(const QHostAddress &program);
    void readTcpLines();
    // Handles the IR code datagrams and commands; false when d is none of them.
    bool handleIr(const QByteArray &d, const QHostAddress &program);

    SimulatedCentralConfig m_config;
    const SimulatorOptions &m_options;
    QList<SimulatedDevice> &m_registrations;
    SimulatorLog &m_log;
    QUdpSocket m_udp;
    QTcpSocket *m_tcp = nullptr;
    RadioTransmitter m_radio;
    IrBlasterMemory m_irMemory;
    FirmwareReceiver m_firmware;
};
