#pragma once

#include "tools/camerasim/CameraSimOptions.h"
#include "tools/camerasim/SimulatedCamera.h"

#include <QObject>
#include <QUdpSocket>

#include <cstdio>
#include <memory>
#include <vector>

// The simulated cameras of one LAN. Each camera has a socket on its own address;
// broadcasts (which such sockets do not receive) arrive on one shared socket and are
// handed to every camera. Every packet is logged as one JSON line.
class CameraSimulator : public QObject
{
    Q_OBJECT

public:
    // log: where the JSON lines go (none: nowhere).
    CameraSimulator(CameraSimOptions options, FILE *log, QObject *parent = nullptr);
    bool start(QString *error);
    const std::vector<std::unique_ptr<SimulatedCamera>> &cameras() const { return m_cameras; }
    // Every line logged so far, for tests.
    const QStringList &lines() const { return m_lines; }

private:
    void readBroadcasts();
    void writeLine(const QString &line);

    CameraSimOptions m_options;
    FILE *m_log;
    QStringList m_lines;
    QUdpSocket m_broadcast;
    std::vector<std::unique_ptr<SimulatedCamera>> m_cameras;
};
