#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

// One blocking TCP connection of the HTTP client. It belongs to no thread: any thread may
// use it, one at a time, which lets idle keep-alive connections be shared by all callers.
// Every operation waits at most until its deadline and never processes events.
class TcpConnection
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Status { Ok, Closed, TimedOut, Failed };

    struct Opened
    {
        std::unique_ptr<TcpConnection> connection; // null unless status is Ok
        Status status = Status::Failed;
        QString error;
    };

    // Resolves `host` and connects to the first of its addresses that answers.
    static Opened open(const QString &host, quint16 port, Clock::time_point deadline);

    ~TcpConnection();
    TcpConnection(const TcpConnection &) = delete;
    TcpConnection &operator=(const TcpConnection &) = delete;

    Status writeAll(const QByteArray &data, Clock::time_point deadline);
    // Appends what has arrived to `buffer`, waiting for at least one byte. Closed means
    // the peer ended the connection and nothing more will come.
    Status readSome(QByteArray &buffer, Clock::time_point deadline);

    // True when the idle connection cannot carry another request: the peer closed it,
    // reset it or sent bytes nobody asked for.
    bool isStale() const;

    // The system's description of the last Failed status.
    QString errorString() const { return m_error; }

private:
    explicit TcpConnection(int fd) : m_fd(fd) {}
    Status waitFor(short events, Clock::time_point deadline);

    int m_fd;
    QString m_error;
};
