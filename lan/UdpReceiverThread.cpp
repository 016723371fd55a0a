#include "lan/UdpReceiverThread.h"

#include <QNetworkProxy>
#include <QThread>
#include <QUdpSocket>

UdpReceiverThread::UdpReceiverThread(QString threadName) : m_threadName(std::move(threadName)) {}

UdpReceiverThread::~UdpReceiverThread()
{
    close();
}

bool UdpReceiverThread::open(const QHostAddress &address, quint16 port, ReadPending readPending)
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
    m_thread->setObjectName(m_threadName);
    socket->moveToThread(m_thread);
    QObject::connect(socket, &QUdpSocket::readyRead, socket,
                     [socket, read = std::move(readPending)] { read(*socket); });
    QObject::connect(m_thread, &QThread::finished, socket, &QObject::deleteLater);
    m_thread->start();
    return true;
}

void UdpReceiverThread::close()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}
