#include "lan/CameraListener.h"

namespace {

// The largest payload a UDP datagram can carry: a camera's answer is never cut.
constexpr int MaxDatagram = 65507;

} // namespace

CameraListener::CameraListener(QObject *owner, const UdpSender &ownSender, AnswerHandler answered,
                               DropHandler dropped)
    : m_answered(std::move(answered)), m_dropped(std::move(dropped)),
      m_listener(owner, MaxDatagram, ownSender,
                 [this](const QByteArray &datagram, const QString &) { read(datagram); })
{}

void CameraListener::read(const QByteArray &datagram)
{
    QString why;
    if (const auto answer = CameraProtocol::readAnswer(datagram, &why))
        m_answered(*answer);
    else
        m_dropped(why);
}
