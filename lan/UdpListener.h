#pragma once

#include "app/ThreadHandOff.h"
#include "lan/OwnDatagrams.h"
#include "lan/UdpReceiverThread.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QUdpSocket;

// Receives datagrams on its own thread and hands them to the owner's thread, waiting
// until they have been handled, so that datagrams are handled one at a time in arrival
// order. What is waiting goes over in batches of at most MaxBatch datagrams, one event
// each: a flood costs one thread switch per batch, not per datagram, and no event on the
// owner's thread grows without bound. A datagram longer than maxSize is cut to its first
// maxSize bytes. Datagrams that the program sent itself through ownSender (its own
// broadcasts heard back) are dropped on the listener's thread and never handed over.
// While ownSender's monitor records, every other datagram is recorded as it is read,
// under ownSender's link (the own ones were recorded as they left).
class UdpListener
{
public:
    using Handler = std::function<void(const QByteArray &datagram, const QString &sourceIp)>;

    static constexpr int MaxBatch = 64;

    UdpListener(QObject *owner, int maxSize, const UdpSender &ownSender, Handler handler);
    ~UdpListener();
    UdpListener(const UdpListener &) = delete;
    UdpListener &operator=(const UdpListener &) = delete;

    // Binds and starts receiving; false with errorString() when the port cannot be had.
    bool open(const QHostAddress &address, quint16 port);
    void close();
    bool isOpen() const { return m_receiver.isOpen(); }
    quint16 port() const { return m_receiver.port(); }
    QString errorString() const { return m_receiver.errorString(); }

private:
    void readPending(QUdpSocket &socket);

    ThreadHandOff m_owner; // lives on the owner's thread
    int m_maxSize;
    OwnDatagrams m_own; // listener's thread only
    Handler m_handler;
    std::atomic<bool> m_stopping{false};
    UdpReceiverThread m_receiver{QStringLiteral("UDP listener")};
};
