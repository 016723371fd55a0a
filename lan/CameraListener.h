#pragma once

#include "app/ThreadHandOff.h"
#include "lan/CameraProtocol.h"
#include "lan/UdpReceiverThread.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

class QUdpSocket;

// Receives the cameras' datagrams on a thread of its own, reads each one there, and
// hands the answer, or the reason it was dropped, to the owner's thread without waiting.
// Handlers queued for an owner that is gone are dropped with it.
class CameraListener
{
public:
    using AnswerHandler = std::function<void(const CameraAnswer &answer)>;
    using DropHandler = std::function<void(const QString &reason)>;

    CameraListener(QObject *owner, AnswerHandler answered, DropHandler dropped);
    ~CameraListener();
    CameraListener(const CameraListener &) = delete;
    CameraListener &operator=(const CameraListener &) = delete;

    // Binds and starts receiving; false with errorString() when the port cannot be had.
    bool open(const QHostAddress &address, quint16 port);
    void close() { m_receiver.close(); }
    bool isOpen() const { return m_receiver.isOpen(); }
    quint16 port() const { return m_receiver.port(); }
    QString errorString() const { return m_receiver.errorString(); }

private:
    void readPending(QUdpSocket &socket);

    ThreadHandOff m_owner; // lives on the owner's thread
    AnswerHandler m_answered;
    DropHandler m_dropped;
    UdpReceiverThread m_receiver{QStringLiteral("Camera listener")};
};
