#include "lan/UdpListener.h"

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
    m_stopping = false;
    return m_receiver.open(address, port, [this](QUdpSocket &socket) { readPending(socket); });
}

void UdpListener::close()
{
    // A datagram waiting for the owner's thread gives up first, so the thread can end.
    m_stopping = true;
    m_receiver.close();
}

void UdpListener::readPending(QUdpSocket &socket)
{
    QByteArray buffer(m_maxSize, '\0');
    while (socket.hasPendingDatagrams() && !m_stopping) {
        QHostAddress source;
        const qint64 size = socket.readDatagram(buffer.data(), buffer.size(), &source);
        if (size < 0)
            return;
        const QByteArray datagram = buffer.left(size);
        bool ok = false;
        const QString sourceIp = QHostAddress(source.toIPv4Address(&ok)).toString();
        const QString ip = ok ? sourceIp : source.toString();
        m_owner.run([&] { m_handler(datagram, ip); }, m_stopping);
    }
}
