#pragma once

#include "cloud/HttpMessage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class HttpsChannel;
class TcpConnection;

// Blocking HTTP for callers on any thread. Plain http requests run on the calling thread
// over kept-alive connections shared by every caller (a service call costs one round trip
// and no thread hand-off); https goes through Qt's network stack on a thread started at
// the first such request. The calling thread does not process events meanwhile, so
// nothing can re-enter the caller during a call (a call on the main thread freezes the
// window for at most the time-out).
class HttpClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};
    // Plain http connections open to one server at most; a request beyond waits (within its
    // time-out) until one is free.
    static constexpr int maxConnectionsPerServer = 8;

    explicit HttpClient(std::chrono::milliseconds timeout = defaultTimeout);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Limit for a whole request, from connecting to the last byte of the answer.
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const;

    // Any HTTP status is returned; GET follows redirects. No connection, an address that
    // is not http(s), a malformed answer, an answer body over
    // HttpResponseReader::maxBodyBytes and the time-out raise WebServiceError.
    HttpResponse send(const HttpRequest &request);

    // GET that also raises WebServiceError for a status outside 200-299.
    QByteArray get(const QUrl &url);

private:
    using Clock = std::chrono::steady_clock;
    struct IdleConnection;

    // The target of the last URL asked for is kept: service calls all go to one address.
    HttpTarget targetOf(const QUrl &url);
    HttpResponse exchange(const QUrl &url, const HttpTarget &target, const QByteArray &message,
                          bool head, Clock::time_point deadline);
    // Waits for one of the server's connection slots; false when the deadline passed first.
    bool takeSlot(const QString &key, Clock::time_point deadline);
    void releaseSlot(const QString &key);
    std::unique_ptr<TcpConnection> takeIdle(const QString &key);
    void keepIdle(const QString &key, std::unique_ptr<TcpConnection> connection);
    HttpsChannel &https();

    std::atomic<qint64> m_timeoutMs;
    std::mutex m_targetMutex;
    QUrl m_lastUrl;
    HttpTarget m_lastTarget;
    std::mutex m_idleMutex;
    std::vector<IdleConnection> m_idle; // most recently used last
    std::mutex m_slotMutex;
    std::condition_variable m_slotFreed;
    std::map<QString, int> m_inUse; // connections carrying a request, per host:port
    std::once_flag m_httpsStarted;
    std::unique_ptr<HttpsChannel> m_https;
};
