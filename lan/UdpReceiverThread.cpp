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
    // Room for bursts while the thread is busy: the kernel keeps what it can (up to its
    // own limit) instead of dropping datagrams.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
    m_port = socket->localPort();
    m_thread = new QThread;
    m_thread->setObjectName(m_threadName);
    socket->moveToThread(m_thread);
    QObject::connect(socket, &QUdpSocket::readyRead, socket,
                     [socket, read = std::move(readPending)] { read(*socket); });
    // The socket goes on its own thread as the thread ends; the fence then orders all of
    // that thread's work before whatever follows close() (Qt's join is invisible to
    // ThreadSanitizer).
    QObject::connect(m_thread, &QThread::finished, [this, socket] {
        delete socket;
        const std::lock_guard lock(m_fence);
    });
    m_thread->start();
    return true;
}

void UdpReceiverThread::close()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    {
        const std::lock_guard lock(m_fence);
    }
    delete m_thread;
    m_thread = nullptr;
}
