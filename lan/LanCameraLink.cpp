#include "lan/LanCameraLink.h"

#include "app/ConversionError.h"

using namespace Qt::StringLiterals;

LanCameraLink::LanCameraLink(LanEndpoints endpoints, QObject *parent)
    : CameraLink(parent), m_endpoints(std::move(endpoints)),
      m_listener(
          this, m_sender, [this](const CameraAnswer &answer) { emit cameraAnswered(answer); },
          [this](const QString &why) {
              ++m_droppedAnswers;
              m_lastDropReason = why;
          })
{}

LanCameraLink::~LanCameraLink() = default;

bool LanCameraLink::send(const QByteArray &datagram)
{
    // The listener is bound again around every request, before the request goes out:
    // a camera on the same host or a fast LAN answers within microseconds, and an answer
    // arriving before the bind would be lost. After a failure it stays closed until the
    // next request.
    m_listener.close();
    if (!m_listener.open(m_endpoints.cameraListenAddress, m_endpoints.cameraListenPort)) {
        m_lastError = u"cannot listen on UDP port %1: %2"_s.arg(m_endpoints.cameraListenPort)
                          .arg(m_listener.errorString());
        return false;
    }
    m_lastError = m_sender.send(datagram, m_endpoints.broadcastAddress, m_endpoints.cameraPort);
    if (m_lastError.isEmpty())
        return true;
    m_listener.close();
    return false;
}

int LanCameraLink::DoSendReconhecerCamera()
{
    return send(CameraProtocol::searchRequest()) ? CameraProtocol::HeaderSize : 0;
}

int LanCameraLink::DoSendModificarCamera(const TCameraJSONRecognized &aCamera)
{
    QByteArray datagram;
    try {
        datagram = CameraProtocol::changeRequest(aCamera);
    } catch (const ConversionError &error) {
        m_lastError = error.message();
        return 0;
    }
    const int length = int(datagram.size());
    return send(datagram) ? length : -length;
}
