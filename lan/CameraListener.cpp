#include "lan/CameraListener.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

CameraListener::CameraListener(QObject *owner, AnswerHandler answered, DropHandler dropped)
    : m_owner(owner), m_answered(std::move(answered)), m_dropped(std::move(dropped))
{}

CameraListener::~CameraListener() = default;

bool CameraListener::open(const QHostAddress &address, quint16 port)
{
    return m_receiver.open(address, port, [this](QUdpSocket &socket) { readPending(socket); });
}

void CameraListener::readPending(QUdpSocket &socket)
{
    // Runs on the listener's thread: only the datagram is read here; the owner's data is
    // touched on the owner's thread.
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        if (!datagram.isValid())
            return;
        QString why;
        if (const auto answer = CameraProtocol::readAnswer(datagram.data(), &why)) {
            m_owner.post([handler = m_answered, answer = *answer] { handler(answer); });
        } else {
            m_owner.post([handler = m_dropped, why] { handler(why); });
        }
    }
}
