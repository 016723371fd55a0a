#include "lan/UdpListener.h"

#include <QUdpSocket>

#include <vector>

UdpListener::UdpListener(QObject *owner, int maxSize, const UdpSender &ownSender, Handler handler)
    : m_owner(owner), m_maxSize(maxSize), m_own(ownSender), m_handler(std::move(handler))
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
    struct Received
    {
        QByteArray datagram;
        QString sourceIp;
    };
    QByteArray buffer(m_maxSize, '\0');
    std::vector<Received> batch;
    batch.reserve(MaxBatch);
    while (socket.hasPendingDatagrams() && !m_stopping) {
        batch.clear();
        while (int(batch.size()) < MaxBatch && socket.hasPendingDatagrams()) {
            QHostAddress source;
            quint16 sourcePort = 0;
            const qint64 size =
                socket.readDatagram(buffer.data(), buffer.size(), &source, &sourcePort);
            if (size < 0)
                break;
            if (m_own.isOwn(source, sourcePort))
                continue;
            bool ok = false;
            const QString sourceIp = QHostAddress(source.toIPv4Address(&ok)).toString();
            batch.push_back({buffer.left(size), ok ? sourceIp : source.toString()});
        }
        if (batch.empty())
            return;
        m_owner.run(
            [&] {
                for (const Received &received : batch) {
                    if (m_stopping)
                        break;
                    m_handler(received.datagram, received.sourceIp);
                }
            },
            m_stopping);
    }
}
