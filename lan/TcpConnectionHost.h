#pragma once

#include <QString>

#include <functional>

// What the LAN link asks the main window when a central opens or closes its TCP
// connection. Both calls run on the main thread, where the account's records live, while
// the connection's own thread waits.
class TcpConnectionHost
{
public:
    struct ConnectResult
    {
        // A transfer worker now talks to the central; otherwise it is told "EXITCONFIG".
        bool workerStarted = false;
        // Work that must run on the connection's own thread before that, such as sending
        // a waiting RF table (it sleeps there).
        std::function<void()> onConnectionThread;
    };

    virtual ~TcpConnectionHost() = default;
    virtual ConnectResult IdTCPServerConnect(const QString &peerIp) = 0;
    virtual void IdTCPServerDisconnect(const QString &peerIp) = 0;
};

// The party waiting for the answer to a store-IR-code request.
class IrStoreAnswerReceiver
{
public:
    virtual ~IrStoreAnswerReceiver() = default;
    virtual void receiveIrStoreAnswer(int result) = 0;
};
