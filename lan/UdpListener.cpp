#include "lan/UdpListener.h"

#include "lan/UdpSender.h"

#include <QNetworkDatagram>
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
    LanMonitor &monitor = m_own.sender().monitor();
    while (socket.hasPendingDatagrams() && !m_stopping) {
        batch.clear();
        while (int(batch.size()) < MaxBatch && socket.hasPendingDatagrams()) {
            QHostAddress source;
            quint16 sourcePort = 0;
            QByteArray datagram;
            MonitorEntry entry;
            const bool recording = monitor.recording();
            if (recording) {
                // The monitor also wants the address the datagram was sent to (a
                // broadcast or this host), which only the slower reading tells.
                const qint64 pending = socket.pendingDatagramSize();
                QNetworkDatagram received = socket.receiveDatagram(
                    pending >= 0 && pending < m_maxSize ? pending : m_maxSize);
                if (!received.isValid())
                    break;
                datagram = received.data();
                source = received.senderAddress();
                sourcePort = quint16(received.senderPort());
                entry.local = {received.destinationAddress().toIPv4Address(),
                               quint16(received.destinationPort())};
            } else {
                const qint64 size =
                    socket.readDatagram(buffer.data(), buffer.size(), &source, &sourcePort);
                if (size < 0)
                    break;
                datagram = buffer.left(size);
            }
            // The program's own datagrams were recorded as they left.
            if (m_own.isOwn(source, sourcePort))
                continue;
            bool ok = false;
            const quint32 ipv4 = source.toIPv4Address(&ok);
            if (recording) {
                entry.direction = MonitorDirection::Received;
                entry.link = m_own.sender().link();
                entry.peer = {ipv4, sourcePort};
                entry.bytes = datagram;
                monitor.record(std::move(entry));
            }
            batch.push_back({datagram, ok ? QHostAddress(ipv4).toString() : source.toString()});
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
