#include "lan/CameraListener.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QThread>
#include <QUdpSocket>

CameraListener::CameraListener(QObject *owner, AnswerHandler answered, DropHandler dropped)
    : m_owner(owner), m_answered(std::move(answered)), m_dropped(std::move(dropped))
{}

CameraListener::~CameraListener()
{
    close();
}

bool CameraListener::open(const QHostAddress &address, quint16 port)
{
    close();
    auto *socket = new QUdpSocket;
    socket->setProxy(QNetworkProxy::NoProxy);
    if (!socket->bind(address, port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        m_error = socket->errorString();
        delete socket;
        return false;
    }
    m_error.clear();
    m_port = socket->localPort();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Camera listener"));
    socket->moveToThread(m_thread);
    QObject::connect(socket, &QUdpSocket::readyRead, socket,
                     [this, socket] { readPending(socket); });
    QObject::connect(m_thread, &QThread::finished, socket, &QObject::deleteLater);
    m_thread->start();
    return true;
}

void CameraListener::close()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void CameraListener::readPending(QUdpSocket *socket)
{
    // Runs on the listener's thread: only the datagram is read here; the owner's data is
    // touched on the owner's thread.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid())
            return;
        QString why;
        if (const auto answer = CameraProtocol::readAnswer(datagram.data(), &why)) {
            QMetaObject::invokeMethod(
                m_owner, [handler = m_answered, answer = *answer] { handler(answer); },
                Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                m_owner, [handler = m_dropped, why] { handler(why); }, Qt::QueuedConnection);
        }
    }
}
