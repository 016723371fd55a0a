#pragma once

#include "lan/CameraLink.h"
#include "lan/CameraListener.h"
#include "lan/LanEndpoints.h"
#include "lan/UdpSender.h"

#include <functional>

// The camera link over UDP. Both requests are broadcast to the cameras' port; the
// listener on the cameras' port is closed until the first request and is bound again
// just before each request goes out, so answers are heard from the first search on. A
// failure is never shown: the callers decide. Main thread.
class LanCameraLink final : public CameraLink
{
    Q_OBJECT

public:
    // trace receives a line for every answer dropped as unreadable.
    LanCameraLink(LanEndpoints endpoints, std::function<void(const QString &)> trace,
                  QObject *parent = nullptr);
    ~LanCameraLink() override;

    int DoSendReconhecerCamera() override;
    int DoSendModificarCamera(const TCameraJSONRecognized &aCamera) override;

    const LanEndpoints &endpoints() const { return m_endpoints; }
    bool listenerOpen() const { return m_listener.isOpen(); }
    quint16 listenerPort() const { return m_listener.port(); }
    // Why the last request failed, for kivoctl's error line; empty after a success.
    QString lastError() const { return m_lastError; }

private:
    // Binds the listener again and sends one camera datagram; false on any failure.
    bool send(const QByteArray &datagram);

    LanEndpoints m_endpoints;
    std::function<void(const QString &)> m_trace;
    UdpSender m_sender;
    CameraListener m_listener;
    QString m_lastError;
};
