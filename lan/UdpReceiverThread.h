#pragma once

#include <QHostAddress>
#include <QString>

#include <functional>
#include <mutex>

class QThread;
class QUdpSocket;

// A UDP socket bound on a thread of its own: whenever datagrams arrive, `readPending`
// runs on that thread with the socket to read them from. The listeners of the centrals'
// and the cameras' ports are built on it.
class UdpReceiverThread
{
public:
    using ReadPending = std::function<void(QUdpSocket &socket)>;

    // The socket's receive buffer asked of the kernel.
    static constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;

    explicit UdpReceiverThread(QString threadName);
    ~UdpReceiverThread();
    UdpReceiverThread(const UdpReceiverThread &) = delete;
    UdpReceiverThread &operator=(const UdpReceiverThread &) = delete;

    // Binds and starts receiving; false with errorString() when the port cannot be had.
    bool open(const QHostAddress &address, quint16 port, ReadPending readPending);
    // Stops the thread; the socket goes with it.
    void close();
    bool isOpen() const { return m_thread != nullptr; }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

private:
    QString m_threadName;
    QThread *m_thread = nullptr;
    quint16 m_port = 0;
    QString m_error;
    std::mutex m_fence;
};
