#pragma once

#include "lan/CameraLink.h"
#include "lan/CameraListener.h"
#include "lan/LanEndpoints.h"
#include "lan/UdpSender.h"

// The camera link over UDP. Both requests are broadcast to the cameras' port; the
// listener on the cameras' port is closed until the first request and is bound again
// just before each request goes out, so answers are heard from the first search on. A
// failure is never shown: the callers decide. Main thread.
class LanCameraLink final : public CameraLink
{
    Q_OBJECT

public:
    explicit LanCameraLink(LanEndpoints endpoints, QObject *parent = nullptr);
    ~LanCameraLink() override;

    int DoSendReconhecerCamera() override;
    int DoSendModificarCamera(const TCameraJSONRecognized &aCamera) override;

    const LanEndpoints &endpoints() const { return m_endpoints; }
    bool listenerOpen() const { return m_listener.isOpen(); }
    quint16 listenerPort() const { return m_listener.port(); }
    // Why the last request failed, for kivoctl's error line; empty after a success.
    QString lastError() const { return m_lastError; }
    // Datagrams on the cameras' port that were no camera's answer, and why the last one
    // was dropped. They are only counted: any host may send junk to the port, and
    // reporting each one on the LAN would turn a flood into broadcasts.
    int droppedAnswers() const { return m_droppedAnswers; }
    QString lastDropReason() const { return m_lastDropReason; }

private:
    // Binds the listener again and sends one camera datagram; false on any failure.
    bool send(const QByteArray &datagram);

    LanEndpoints m_endpoints;
    UdpSender m_sender{MonitorLink::Camera};
    CameraListener m_listener;
    QString m_lastError;
    int m_droppedAnswers = 0;
    QString m_lastDropReason;
};
