#pragma once

#include "tools/centralsim/SimulatedCentral.h"
#include "tools/centralsim/SimulatorLog.h"
#include "tools/centralsim/SimulatorOptions.h"

#include <QObject>
#include <QUdpSocket>

#include <memory>
#include <vector>

// The simulated centrals of one LAN. Each central has a socket on its own address;
// broadcasts (which such sockets do not receive) arrive on one shared socket and are
// handed to every central.
class CentralSimulator : public QObject
{
    Q_OBJECT

public:
    CentralSimulator(SimulatorOptions options, FILE *log, QObject *parent = nullptr);
    bool start(QString *error);
    const std::vector<std::unique_ptr<SimulatedCentral>> &centrals() const { return m_centrals; }

private:
    void readBroadcasts();

    SimulatorOptions m_options;
    QList<SimulatedDevice> m_registrations;
    SimulatorLog m_log;
    QUdpSocket m_broadcast;
    std::vector<std::unique_ptr<SimulatedCentral>> m_centrals;
};
