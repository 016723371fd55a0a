#pragma once

#include "lan/monitor/LanMonitor.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTcpServer;

// The TCP server that centrals connect to. Each connection runs on a thread of its own:
// it calls onConnect, then reads and discards everything the central sends until the
// connection closes, then calls onDisconnect. The list of open connections is guarded by
// one lock, held during every write, so any thread may write to a central. While the
// monitor records, every message written and every line read is recorded.
class TcpConnectionServer
{
public:
    struct Handlers
    {
        std::function<void(const QString &peerIp)> onConnect;    // on the connection's thread
        std::function<void(const QString &peerIp)> onDisconnect; // on the connection's thread
    };

    explicit TcpConnectionServer(Handlers handlers, int writeTimeoutMs = 5000,
                                 LanMonitor &monitor = LanMonitor::process());
    ~TcpConnectionServer();
    TcpConnectionServer(const TcpConnectionServer &) = delete;
    TcpConnectionServer &operator=(const TcpConnectionServer &) = delete;

    bool listen(const QHostAddress &address, quint16 port);
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    // Writes bytes on every open connection whose peer address is ip, in list order.
    // A write that fails, or cannot proceed for the write time-out, closes that
    // connection: a central that no longer reads would otherwise hold every later write
    // (and the writer's thread) for the whole time-out again. Returns what was closed
    // and why, empty when every write went through.
    QString writeToPeer(const QString &ip, const QByteArray &bytes);

    // Stops accepting connections; open ones stay open.
    void stopListening();
    // Closes every connection and waits for their threads.
    void stop();

private:
    struct Connection;
    class Acceptor;

    void accept(qintptr descriptor);
    void run(const std::shared_ptr<Connection> &connection);
    void reapFinished();
    void record(const Connection &connection, MonitorDirection direction, const QByteArray &bytes);

    Handlers m_handlers;
    int m_writeTimeoutMs;
    LanMonitor &m_monitor;
    std::unique_ptr<Acceptor> m_acceptor;
    std::mutex m_listLock;
    std::vector<std::shared_ptr<Connection>> m_open; // guarded by m_listLock
    std::vector<std::shared_ptr<Connection>> m_all;  // every thread not yet joined
};
