#include "cloud/TcpConnection.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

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

using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

struct Resolved
{
    AddressList addresses{nullptr, &::freeaddrinfo};
    bool timedOut = false;
    QString error;
};

// A name lookup that may outlive the caller who stopped waiting for it.
struct Lookup
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    AddressList addresses{nullptr, &::freeaddrinfo};
};

// Addresses of `host`, within the deadline. Literal addresses need no lookup; a name is
// looked up on a thread of its own, because the system resolver has no time limit of
// ours and may wait on an unreachable name server far longer than the caller allows.
Resolved resolve(const QString &host, quint16 port, TcpConnection::Clock::time_point deadline)
{
    const QByteArray name = host.toUtf8();
    const QByteArray service = QByteArray::number(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    addrinfo *literal = nullptr;
    if (::getaddrinfo(name.constData(), service.constData(), &hints, &literal) == 0)
        return {AddressList(literal, &::freeaddrinfo), false, {}};

    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name, service, hints] {
        addrinfo nameHints = hints;
        nameHints.ai_flags = AI_NUMERICSERV;
        addrinfo *found = nullptr;
        const int result = ::getaddrinfo(name.constData(), service.constData(), &nameHints, &found);
        std::lock_guard lock(lookup->mutex);
        lookup->result = result;
        lookup->addresses.reset(found);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
        return {AddressList(nullptr, &::freeaddrinfo), true, {}};
    if (lookup->result != 0)
        return {AddressList(nullptr, &::freeaddrinfo), false,
                u"Host %1 not found (%2)"_s.arg(
                    host, QString::fromLocal8Bit(gai_strerror(lookup->result)))};
    return {std::move(lookup->addresses), false, {}};
}

} // namespace

TcpConnection::Opened TcpConnection::open(const QString &host, quint16 port,
                                          Clock::time_point deadline)
{
    const Resolved resolved = resolve(host, port, deadline);
    if (!resolved.addresses)
        return {nullptr, resolved.timedOut ? Status::TimedOut : Status::Failed, resolved.error};

    int error = EHOSTUNREACH;
    int fd = -1;
    for (const addrinfo *address = resolved.addresses.get(); address && fd < 0;
         address = address->ai_next) {
        if (Clock::now() >= deadline) {
            error = ETIMEDOUT;
            break;
        }
        fd = connectTo(*address, deadline, error);
    }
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
        // Waiting first: right after a request the answer is never there yet, and a read
        // that finds nothing would cost a call to the system for nothing.
        if (const Status status = waitFor(POLLIN, deadline); status != Status::Ok)
            return status;
        const ssize_t received = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (received > 0) {
            buffer.append(chunk, received);
            return Status::Ok;
        }
        if (received == 0)
            return Status::Closed;
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        m_error = systemError(errno);
        return errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
}

bool TcpConnection::isStale() const
{
    pollfd entry{m_fd, POLLIN, 0};
    // Readable while idle means end of stream, a reset or stray bytes: all unusable.
    return ::poll(&entry, 1, 0) != 0;
}
