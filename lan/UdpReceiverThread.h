#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

class QThread;

// One datagram as read from the socket, with the addresses the kernel reported: who sent
// it and where it was sent to (this host or a broadcast). Addresses in host order.
struct UdpDatagram
{
    QByteArray bytes;
    quint32 source = 0;
    quint16 sourcePort = 0;
    quint32 destination = 0;
    quint16 destinationPort = 0;
};

// An IPv4 UDP socket bound on a thread of its own. Whenever datagrams arrive, that thread
// reads them in batches, several per system call, each with its destination address, and
// hands each batch to `readBatch` until the socket is empty or `readBatch` returns false.
// The listeners of the centrals' and the cameras' ports are built on it.
class UdpReceiverThread
{
public:
    using ReadBatch = std::function<bool(std::vector<UdpDatagram> &batch)>;

    // The socket's receive buffer asked of the kernel.
    static constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;
    // Datagrams read by one system call at most.
    static constexpr int MaxBatch = 64;

    explicit UdpReceiverThread(QString threadName);
    ~UdpReceiverThread();
    UdpReceiverThread(const UdpReceiverThread &) = delete;
    UdpReceiverThread &operator=(const UdpReceiverThread &) = delete;

    // Binds and starts receiving; false with errorString() when the port cannot be had.
    // A datagram longer than maxSize is cut to its first maxSize bytes.
    bool open(const QHostAddress &address, quint16 port, int maxSize, ReadBatch readBatch);
    // Stops the thread and closes the socket.
    void close();
    bool isOpen() const { return m_thread != nullptr; }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

private:
    QString m_threadName;
    QThread *m_thread = nullptr;
    int m_socket = -1;
    quint16 m_port = 0;
    QString m_error;
    std::mutex m_fence;
};
