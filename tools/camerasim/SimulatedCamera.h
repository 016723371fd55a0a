#pragma once

#include "tools/camerasim/CameraSimOptions.h"

#include <QObject>
#include <QUdpSocket>

#include <functional>

// One camera: answers from its own address, so the program sees each camera at its IP,
// and moves to the address a change request gives it.
class SimulatedCamera : public QObject
{
    Q_OBJECT

public:
    // log receives one JSON object per packet, as text.
    using Log = std::function<void(const QString &line)>;

    SimulatedCamera(SimulatedCameraConfig config, const CameraSimOptions &options, Log log,
                    QObject *parent = nullptr);

    bool open(QString *error);
    const SimulatedCameraConfig &config() const { return m_config; }
    QHostAddress address() const { return m_config.settings.HostIP; }

    // Acts on one datagram addressed to this camera (or broadcast to all).
    void handleDatagram(const QByteArray &datagram, const QHostAddress &from);

private:
    void readDatagrams(QUdpSocket *socket);
    void answerSearch(const QHostAddress &to);
    void send(const QByteArray &bytes, const QHostAddress &to, const char *kind);
    void applyChange(const QByteArray &datagram, const QHostAddress &from);
    void logPacket(const char *direction, const QString &peer, const char *kind,
                   const QByteArray &bytes, const QString &result = {});

    SimulatedCameraConfig m_config;
    const CameraSimOptions &m_options;
    Log m_log;
    QUdpSocket *m_udp = nullptr;
};
