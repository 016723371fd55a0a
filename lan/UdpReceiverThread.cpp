#include "lan/UdpReceiverThread.h"

#include <QSocketNotifier>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Buffer space for one read: a batch of small datagrams, or a few of the largest.
constexpr int BatchBytes = 256 * 1024;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads what waits on a non-blocking socket, a batch per recvmmsg call, with the
// destination address of each datagram (IP_PKTINFO).
class BatchReader
{
public:
    BatchReader(int socket, quint16 port, int maxSize)
        : m_socket(socket), m_port(port), m_maxSize(maxSize),
          m_slots(std::clamp(BatchBytes / std::max(maxSize, 1), 1, UdpReceiverThread::MaxBatch)),
          m_buffer(std::size_t(m_slots) * std::size_t(maxSize)), m_headers(std::size_t(m_slots)),
          m_vectors(std::size_t(m_slots)), m_senders(std::size_t(m_slots)),
          m_controls(std::size_t(m_slots))
    {}

    // Fills batch with the next datagrams; false when none waits or the socket failed.
    bool read(std::vector<UdpDatagram> &batch)
    {
        batch.clear();
        for (int i = 0; i < m_slots; ++i) {
            m_vectors[i] = {m_buffer.data() + std::size_t(i) * std::size_t(m_maxSize),
                            std::size_t(m_maxSize)};
            msghdr &header = m_headers[i].msg_hdr;
            header = {};
            header.msg_name = &m_senders[i];
            header.msg_namelen = sizeof(sockaddr_in);
            header.msg_iov = &m_vectors[i];
            header.msg_iovlen = 1;
            header.msg_control = m_controls[i].bytes;
            header.msg_controllen = sizeof m_controls[i].bytes;
        }
        int count = -1;
        do {
            count =
                ::recvmmsg(m_socket, m_headers.data(), unsigned(m_slots), MSG_DONTWAIT, nullptr);
        } while (count < 0 && errno == EINTR);
        if (count <= 0)
            return false;
        for (int i = 0; i < count; ++i) {
            msghdr &header = m_headers[i].msg_hdr;
            UdpDatagram datagram;
            datagram.bytes = QByteArray(static_cast<const char *>(m_vectors[i].iov_base),
                                        qsizetype(m_headers[i].msg_len));
            datagram.source = ntohl(m_senders[i].sin_addr.s_addr);
            datagram.sourcePort = ntohs(m_senders[i].sin_port);
            for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    datagram.destination = ntohl(info.ipi_addr.s_addr);
                }
            }
            datagram.destinationPort = m_port;
            batch.push_back(std::move(datagram));
        }
        return true;
    }

private:
    union Control {
        char bytes[CMSG_SPACE(sizeof(in_pktinfo))];
        cmsghdr alignment;
    };

    int m_socket;
    quint16 m_port;
    int m_maxSize;
    int m_slots;
    std::vector<char> m_buffer;
    std::vector<mmsghdr> m_headers;
    std::vector<iovec> m_vectors;
    std::vector<sockaddr_in> m_senders;
    std::vector<Control> m_controls;
};

} // namespace

UdpReceiverThread::UdpReceiverThread(QString threadName) : m_threadName(std::move(threadName)) {}

UdpReceiverThread::~UdpReceiverThread()
{
    close();
}

bool UdpReceiverThread::open(const QHostAddress &address, quint16 port, int maxSize,
                             ReadBatch readBatch)
{
    close();
    bool ipv4 = false;
    const quint32 bindAddress = address.toIPv4Address(&ipv4);
    if (!ipv4) {
        m_error = QStringLiteral("not an IPv4 address: %1").arg(address.toString());
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_error = errnoText(errno);
        return false;
    }
    // Several programs may listen on the same port (their broadcasts reach all of them).
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
    // Room for bursts while the thread is busy: the kernel keeps what it can (up to its
    // own limit) instead of dropping datagrams.
    const int bufferBytes = ReceiveBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(bindAddress);
    socklen_t length = sizeof local;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
        m_error = errnoText(errno);
        ::close(fd);
        return false;
    }
    m_error.clear();
    m_socket = fd;
    m_port = ntohs(local.sin_port);
    m_thread = new QThread;
    m_thread->setObjectName(m_threadName);

    // The notifier and the reader live on the thread; they go as it ends, and the fence
    // then orders all of that thread's work before whatever follows close() (Qt's join is
    // invisible to ThreadSanitizer).
    QObject::connect(m_thread, &QThread::started,
                     [this, fd, maxSize, read = std::move(readBatch), port = m_port]() mutable {
                         auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
                         auto reader = std::make_shared<BatchReader>(fd, port, maxSize);
                         QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                                          [reader, read = std::move(read)] {
                                              std::vector<UdpDatagram> batch;
                                              while (reader->read(batch) && read(batch)) {
                                              }
                                          });
                         QObject::connect(m_thread, &QThread::finished, [this, notifier] {
                             delete notifier;
                             const std::lock_guard lock(m_fence);
                         });
                     });
    m_thread->start();
    return true;
}

void UdpReceiverThread::close()
{
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        {
            const std::lock_guard lock(m_fence);
        }
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}
