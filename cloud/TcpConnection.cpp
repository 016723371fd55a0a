#include "cloud/TcpConnection.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

int millisecondsUntil(TcpConnection::Clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - TcpConnection::Clock::now());
    return left.count() <= 0 ? 0 : int(std::min<long long>(left.count(), 1 << 30));
}

// Waits for `events` on `fd`; 1 when they came, 0 at the deadline, -1 on an error.
int pollUntil(int fd, short events, TcpConnection::Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsUntil(deadline));
        if (ready >= 0)
            return ready;
        if (errno != EINTR)
            return -1;
    }
}

// Non-blocking connect to one address, finished within the deadline.
int connectTo(const addrinfo &address, TcpConnection::Clock::time_point deadline, int &error)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            address.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS) {
        error = errno;
        ::close(fd);
        return -1;
    }
    const int ready = pollUntil(fd, POLLOUT, deadline);
    socklen_t length = sizeof error;
    if (ready <= 0) {
        error = ready == 0 ? ETIMEDOUT : errno;
    } else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    // Requests go out in one write and wait for their answer: no reason to delay packets.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

TcpConnection::Opened TcpConnection::open(const QString &host, quint16 port,
                                          Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo *addresses = nullptr;
    const int resolved = ::getaddrinfo(host.toUtf8().constData(),
                                       QByteArray::number(port).constData(), &hints, &addresses);
    if (resolved != 0)
        return {
            nullptr, Status::Failed,
            u"Host %1 not found (%2)"_s.arg(host, QString::fromLocal8Bit(gai_strerror(resolved)))};

    int error = EHOSTUNREACH;
    int fd = -1;
    for (const addrinfo *address = addresses; address && fd < 0; address = address->ai_next) {
        if (Clock::now() >= deadline) {
            error = ETIMEDOUT;
            break;
        }
        fd = connectTo(*address, deadline, error);
    }
    ::freeaddrinfo(addresses);
    if (fd >= 0)
        return {std::unique_ptr<TcpConnection>(new TcpConnection(fd)), Status::Ok, {}};
    if (error == ETIMEDOUT)
        return {nullptr, Status::TimedOut, {}};
    return {nullptr, Status::Failed,
            u"Cannot connect to %1:%2: %3"_s.arg(host).arg(port).arg(systemError(error))};
}

TcpConnection::~TcpConnection()
{
    ::close(m_fd);
}

TcpConnection::Status TcpConnection::waitFor(short events, Clock::time_point deadline)
{
    const int ready = pollUntil(m_fd, events, deadline);
    if (ready > 0)
        return Status::Ok;
    if (ready == 0)
        return Status::TimedOut;
    m_error = systemError(errno);
    return Status::Failed;
}

TcpConnection::Status TcpConnection::writeAll(const QByteArray &data, Clock::time_point deadline)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t sent =
            ::send(m_fd, data.constData() + written, size_t(data.size() - written), MSG_NOSIGNAL);
        if (sent >= 0) {
            written += sent;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_error = systemError(errno);
            return errno == EPIPE || errno == ECONNRESET ? Status::Closed : Status::Failed;
        }
        if (const Status status = waitFor(POLLOUT, deadline); status != Status::Ok)
            return status;
    }
    return Status::Ok;
}

TcpConnection::Status TcpConnection::readSome(QByteArray &buffer, Clock::time_point deadline)
{
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t received = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (received > 0) {
            buffer.append(chunk, received);
            return Status::Ok;
        }
        if (received == 0)
            return Status::Closed;
        if (errno == EINTR)
            continue;
        if (errno == ECONNRESET) {
            m_error = systemError(errno);
            return Status::Closed;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_error = systemError(errno);
            return Status::Failed;
        }
        if (const Status status = waitFor(POLLIN, deadline); status != Status::Ok)
            return status;
    }
}

bool TcpConnection::isStale() const
{
    pollfd entry{m_fd, POLLIN, 0};
    // Readable while idle means end of stream, a reset or stray bytes: all unusable.
    return ::poll(&entry, 1, 0) != 0;
}
