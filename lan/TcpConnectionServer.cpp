/*
 * Accepts the centrals' TCP connections through a QTcpServer subclass whose incomingConnection
 * hands the raw descriptor to accept, which makes the socket blocking with a send time-out,
 * captures both endpoints and starts one thread per connection. That thread runs run: onConnect, a
 * blocking read loop that only feeds the monitor, then close, onDisconnect and the finished flag.
 * m_open, guarded by m_listLock, holds the connections writeToPeer may write to, and m_all holds
 * every thread not yet joined. m_all is touched by accept and stop. Finished threads are joined on
 * the next accept, or all at once by stop.
 */
#include "lan/TcpConnectionServer.h"

#include "lan/monitor/MonitorLineSplitter.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QTcpServer>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

QString peerAddress(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    const QHostAddress peer(reinterpret_cast<const sockaddr *>(&address));
    bool ok = false;
    const quint32 ipv4 = peer.toIPv4Address(&ok);
    return ok ? QHostAddress(ipv4).toString() : peer.toString();
}

// One end of a connection as the monitor keeps it (IPv4 only; zero otherwise).
MonitorEndpoint endpoint(int fd, bool peer)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int result = peer ? ::getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length)
                            : ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    if (result != 0)
        return {};
    const QHostAddress host(reinterpret_cast<const sockaddr *>(&address));
    bool ok = false;
    const quint32 ipv4 = host.toIPv4Address(&ok);
    quint16 port = 0;
    // The port is taken for either family, so a non-mapped IPv6 peer is kept as address 0 with its
    // real port.
    if (address.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in *>(&address)->sin_port);
    else if (address.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6 *>(&address)->sin6_port);
    return {ok ? ipv4 : 0, port};
}

// Each send waits at most the socket's time-out; the whole write at most about that long
// again, so that a central reading a trickle cannot hold the writer either. Returns why
// the write failed, empty when every byte went.
QString writeAll(int fd, const QByteArray &bytes, int timeoutMs)
{
    const auto timedOut = [timeoutMs] {
        return QStringLiteral("it took no data for %1 ms").arg(timeoutMs);
    };
    // The deadline is checked only after some bytes went, because the first send is already
    // bounded by SO_SNDTIMEO. With 5000 ms, each send blocks at most 5 s, and no new send starts
    // once 5 s have passed since the call began.
    QDeadlineTimer deadline(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (done > 0 && deadline.hasExpired())
            return timedOut();
        const ssize_t sent =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent > 0) {
            done += sent;
            continue;
        }
        // A blocking send that reaches SO_SNDTIMEO fails with EAGAIN or EWOULDBLOCK.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return timedOut();
        // The central reset or closed the connection, or the socket failed otherwise.
        return sent < 0 ? QString::fromStdString(std::generic_category().message(errno))
                        : QStringLiteral("nothing could be written");
    }
    return {};
}

} // namespace

struct TcpConnectionServer::Connection
{
    int fd = -1;
    QString peer;
    MonitorEndpoint localEnd;
    MonitorEndpoint peerEnd;
    // Cleared by the reading thread as it ends, or by a writer whose write failed; writers skip
    // the connection from then on.
    std::atomic<bool> connected{true};
    // Set as the last step of run; reapFinished joins only threads that have set it.
    std::atomic<bool> finished{false};
    std::thread thread;
};

class TcpConnectionServer::Acceptor : public QTcpServer
{
public:
    explicit Acceptor(TcpConnectionServer &owner) : m_owner(owner) {}

protected:
    // Taking the descriptor here keeps Qt from wrapping it in a QTcpSocket; the fd belongs to the
    // connection and is closed by run.
    void incomingConnection(qintptr descriptor) override { m_owner.accept(descriptor); }

private:
    TcpConnectionServer &m_owner;
};

TcpConnectionServer::TcpConnectionServer(Handlers handlers, int writeTimeoutMs, LanMonitor &monitor)
    : m_handlers(std::move(handlers)), m_writeTimeoutMs(writeTimeoutMs), m_monitor(monitor),
      m_acceptor(std::make_unique<Acceptor>(*this))
{}

TcpConnectionServer::~TcpConnectionServer()
{
    stop();
}

bool TcpConnectionServer::listen(const QHostAddress &address, quint16 port)
{
    // Already listening counts as success without rebinding, even for another address or port.
    return m_acceptor->isListening() || m_acceptor->listen(address, port);
}

bool TcpConnectionServer::isListening() const
{
    return m_acceptor->isListening();
}

quint16 TcpConnectionServer::port() const
{
    return m_acceptor->serverPort();
}

QString TcpConnectionServer::errorString() const
{
    return m_acceptor->errorString();
}

void TcpConnectionServer::accept(qintptr descriptor)
{
    // Joins finished threads first, so m_all does not keep growing with dead connections.
    reapFinished();
    const int fd = int(descriptor);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // For example, 5000 ms gives {5 s, 0 µs} and 1500 ms gives {1 s, 500000 µs}.
    const timeval timeout{m_writeTimeoutMs / 1000, (m_writeTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    connection->peer = peerAddress(fd);
    connection->localEnd = endpoint(fd, false);
    connection->peerEnd = endpoint(fd, true);
    {
        std::lock_guard lock(m_listLock);
        // It is listed before its thread starts, so writes can reach the central even while
        // onConnect is still running.
        m_open.push_back(connection);
    }
    m_all.push_back(connection);
    // The lambda holds a shared_ptr, so the Connection outlives its removal from both lists.
    connection->thread = std::thread([this, connection] { run(connection); });
}

void TcpConnectionServer::run(const std::shared_ptr<Connection> &connection)
{
    // This runs before any read; the host may block this thread here while it waits on the main
    // thread.
    if (m_handlers.onConnect)
        m_handlers.onConnect(connection->peer);

    // Centrals send lines ending in LF; nothing in them is used but the monitor's record.
    char buffer[1024];
    MonitorLineSplitter lines;
    ssize_t got = 0;
    // recv returns 0 on an orderly close, and a negative value on error or after a shutdown from
    // writeToPeer or stop; both end the loop.
    while ((got = ::recv(connection->fd, buffer, sizeof buffer, 0)) > 0) {
        if (!m_monitor.recording())
            continue;
        for (const QByteArray &line : lines.feed(buffer, got))
            record(*connection, MonitorDirection::Received, line);
    }
    // An unterminated last fragment is still recorded when the connection ends.
    if (const QByteArray rest = lines.takeRest(); !rest.isEmpty())
        record(*connection, MonitorDirection::Received, rest);

    connection->connected = false;
    {
        // The fd is closed under the lock that writeToPeer holds while writing, so a writer never
        // uses a descriptor that has been closed and reused.
        std::lock_guard lock(m_listLock);
        std::erase(m_open, connection);
        ::close(connection->fd);
        connection->fd = -1;
    }
    if (m_handlers.onDisconnect)
        m_handlers.onDisconnect(connection->peer);
    // Set after onDisconnect has returned, so reapFinished never joins a thread that still has a
    // handler to run.
    connection->finished = true;
}

QString TcpConnectionServer::writeToPeer(const QString &ip, const QByteArray &bytes)
{
    if (ip.isEmpty())
        return {};
    QString closed;
    // The lock is held across blocking writes, so one slow central delays writes to other
    // centrals, and the closing of other connections, for up to about twice the time-out.
    std::lock_guard lock(m_listLock);
    for (const auto &connection : m_open) {
        if (connection->peer != ip || !connection->connected)
            continue;
        const QString failure = writeAll(connection->fd, bytes, m_writeTimeoutMs);
        if (failure.isEmpty()) {
            if (m_monitor.recording())
                record(*connection, MonitorDirection::Sent, bytes);
            continue;
        }
        // The reading thread sees the connection end, closes it and reports it gone.
        connection->connected = false;
        ::shutdown(connection->fd, SHUT_RDWR);
        // If several connections from the same ip fail, only the last reason is returned.
        closed = QStringLiteral("the connection of %1 was closed: %2").arg(ip, failure);
    }
    return closed;
}

void TcpConnectionServer::record(const Connection &connection, MonitorDirection direction,
                                 const QByteArray &bytes)
{
    MonitorEntry entry;
    entry.direction = direction;
    entry.transport = MonitorTransport::Tcp;
    // The endpoints were captured at accept, so recording still works after the fd is closed.
    entry.local = connection.localEnd;
    entry.peer = connection.peerEnd;
    entry.bytes = bytes;
    m_monitor.record(std::move(entry));
}

void TcpConnectionServer::reapFinished()
{
    // Only finished threads are joined, so accept never blocks on a live connection.
    std::erase_if(m_all, [](const std::shared_ptr<Connection> &connection) {
        if (!connection->finished)
            return false;
        connection->thread.join();
        return true;
    });
}

void TcpConnectionServer::stopListening()
{
    // Unlike stop, this leaves the connection threads running.
    m_acceptor->close();
}

void TcpConnectionServer::stop()
{
    // The acceptor is closed first, so no new connection is added to m_all while the threads are
    // joined.
    m_acceptor->close();
    {
        std::lock_guard lock(m_listLock);
        // shutdown rather than close wakes each blocked recv; each run then closes its own fd.
        for (const auto &connection : m_open)
            ::shutdown(connection->fd, SHUT_RDWR);
    }
    // This also joins threads that finished but were never reaped. It is called from the
    // destructor too.
    for (const auto &connection : m_all)
        connection->thread.join();
    m_all.clear();
}
