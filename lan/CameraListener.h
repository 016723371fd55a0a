#pragma once

#include "lan/CameraProtocol.h"
#include "lan/UdpListener.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

// Receives the cameras' datagrams on a thread of its own and reads each one on the
// owner's thread, in batches like the centrals' listener, handing over the answer or the
// reason it was dropped. A flood therefore queues nothing beyond the socket's buffer.
class CameraListener
{
public:
    using AnswerHandler = std::function<void(const CameraAnswer &answer)>;
    using DropHandler = std::function<void(const QString &reason)>;

    // Datagrams sent through ownSender (the program's own requests heard back) are
    // neither answers nor dropped answers.
    CameraListener(QObject *owner, const UdpSender &ownSender, AnswerHandler answered,
                   DropHandler dropped);
    CameraListener(const CameraListener &) = delete;
    CameraListener &operator=(const CameraListener &) = delete;

    // Binds and starts receiving; false with errorString() when the port cannot be had.
    bool open(const QHostAddress &address, quint16 port) { return m_listener.open(address, port); }
    void close() { m_listener.close(); }
    bool isOpen() const { return m_listener.isOpen(); }
    quint16 port() const { return m_listener.port(); }
    QString errorString() const { return m_listener.errorString(); }

private:
    void read(const QByteArray &datagram);

    AnswerHandler m_answered;
    DropHandler m_dropped;
    UdpListener m_listener;
};
