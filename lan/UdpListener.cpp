#include "lan/UdpListener.h"

#include "lan/OwnerThreadCall.h"

#include <QNetworkProxy>
#include <QThread>
#include <QUdpSocket>

UdpListener::UdpListener(QObject *owner, int maxSize, Handler handler)
    : m_owner(owner), m_maxSize(maxSize), m_handler(std::move(handler))
{}

UdpListener::~UdpListener()
{
    close();
}

bool UdpListener::open(const QHostAddress &address, quint16 port)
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
    m_socket = socket;
    m_stopping = false;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("UDP listener"));
    socket->moveToThread(m_thread);
    QObject::connect(socket, &QUdpSocket::readyRead, socket, [this] { readPending(); });
    QObject::connect(m_thread, &QThread::finished, socket, &QObject::deleteLater);
    m_thread->start();
    return true;
}

void UdpListener::close()
{
    if (!m_thread)
        return;
    m_stopping = true;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_socket = nullptr;
}

void UdpListener::readPending()
{
    QByteArray buffer(m_maxSize, '\0');
    while (m_socket->hasPendingDatagrams() && !m_stopping) {
        QHostAddress source;
        const qint64 size = m_socket->readDatagram(buffer.data(), buffer.size(), &source);
        if (size < 0)
            return;
        const QByteArray datagram = buffer.left(size);
        bool ok = false;
        const QString sourceIp = QHostAddress(source.toIPv4Address(&ok)).toString();
        const QString ip = ok ? sourceIp : source.toString();
        runOnOwnerThread(
            m_owner, [&] { m_handler(datagram, ip); }, m_stopping);
    }
}
