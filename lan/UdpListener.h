#pragma once

#include "app/ThreadHandOff.h"
#include "lan/OwnDatagrams.h"
#include "lan/UdpReceiverThread.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// Receives datagrams on its own thread and hands them to the owner's thread, where they
// are handled one at a time in arrival order. The listener's thread never waits for the
// owner: it keeps emptying the socket into a queue of its own, so a busy owner (a long
// event, a window being drawn) does not make the kernel drop datagrams, and the owner
// takes them out MaxBatch at a time, one event per batch, so that a flood neither costs
// an event per datagram nor holds the owner's thread for long. The queue is bounded
// (MaxWaiting datagrams, MaxWaitingBytes bytes): past that, new datagrams are dropped and
// counted. A datagram longer than maxSize is cut to its first maxSize bytes. Datagrams
// that the program sent itself through ownSender (its own broadcasts heard back) are
// dropped on the listener's thread and never handed over. While ownSender's monitor
// records, every other datagram is recorded as it is read, under ownSender's link (the
// own ones were recorded as they left).
class UdpListener
{
public:
    using Handler = std::function<void(const QByteArray &datagram, const QString &sourceIp)>;

    static constexpr int MaxBatch = UdpReceiverThread::MaxBatch;
    static constexpr std::size_t MaxWaiting = 20'000;
    static constexpr qsizetype MaxWaitingBytes = 16 * 1024 * 1024;

    UdpListener(QObject *owner, int maxSize, const UdpSender &ownSender, Handler handler);
    ~UdpListener();
    UdpListener(const UdpListener &) = delete;
    UdpListener &operator=(const UdpListener &) = delete;

    // Binds and starts receiving; false with errorString() when the port cannot be had.
    bool open(const QHostAddress &address, quint16 port);
    // Stops receiving; what was waiting for the owner is dropped.
    void close();
    bool isOpen() const { return m_receiver.isOpen(); }
    quint16 port() const { return m_receiver.port(); }
    QString errorString() const { return m_receiver.errorString(); }
    // Datagrams dropped because the owner's queue was full.
    quint64 overflowed() const;

private:
    struct Waiting
    {
        QByteArray datagram;
        QString sourceIp;
    };

    // Listener's thread: false once the listener is closing.
    bool handleBatch(std::vector<UdpDatagram> &batch);
    // Owner's thread: handles the next MaxBatch waiting datagrams.
    void handleWaiting();

    ThreadHandOff m_owner; // lives on the owner's thread
    int m_maxSize;
    OwnDatagrams m_own; // listener's thread only
    Handler m_handler;
    std::atomic<bool> m_stopping{false};

    mutable std::mutex m_mutex; // guards the queue
    std::deque<Waiting> m_waiting;
    qsizetype m_waitingBytes = 0;
    bool m_handlingPosted = false;
    quint64 m_overflowed = 0;

    UdpReceiverThread m_receiver{QStringLiteral("UDP listener")};
};
