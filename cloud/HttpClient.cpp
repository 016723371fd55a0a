/*
 * Runs blocking HTTP requests from any thread. send works out the target of the URL and fixes one
 * deadline from the time-out. An https request goes whole to an HttpsChannel that is created on
 * first use. A plain http request is encoded and passed to exchange, and redirects after GET or
 * HEAD are followed under the same deadline. exchange holds one of the server's connection slots
 * for its whole run, reuses an idle connection or opens one, and reads the answer through
 * HttpResponseReader. A reusable connection is parked for the next request. Separate mutexes guard
 * the cached target, the idle list and the slot counts.
 */
#include "cloud/HttpClient.h"

#include "cloud/HttpsChannel.h"
#include "cloud/TcpConnection.h"
#include "cloud/WebServiceError.h"

using namespace Qt::StringLiterals;

namespace {

// More idle connections than this are closed, oldest first.
constexpr std::size_t maxIdleConnections = 8;
// With `redirects < maxRedirects` and a count starting at 0, ten redirects are followed; the
// eleventh redirect answer is returned to the caller as it is.
constexpr int maxRedirects = 10;
// An idle connection parked less than this long ago is reused without asking the system whether it
// is still open.
constexpr std::chrono::seconds recentlyUsed{1};

// 304 is not among these: it answers a conditional request and has no new address to follow.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Raised inside the client when the deadline passes; reported with the caller's address.
struct TimedOut
{};

} // namespace

struct HttpClient::IdleConnection
{
    QString key; // host:port
    std::unique_ptr<TcpConnection> connection;
    Clock::time_point since;
};

// Kept as an atomic count so that setTimeout may run on another thread while requests are in
// flight; each send reads it once, so a change affects only later calls.
HttpClient::HttpClient(std::chrono::milliseconds timeout) : m_timeoutMs(timeout.count()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setTimeout(std::chrono::milliseconds timeout)
{
    m_timeoutMs = timeout.count();
}

std::chrono::milliseconds HttpClient::timeout() const
{
    return std::chrono::milliseconds(m_timeoutMs.load());
}

HttpResponse HttpClient::send(const HttpRequest &request)
{
    HttpTarget target = targetOf(request.url);
    if (!target.valid)
        throw WebServiceError(u"Invalid service address \"%1\""_s.arg(request.url.toString()));

    // Read once so that the deadline and the time-out named in the error message are the same
    // value.
    const qint64 timeoutMs = m_timeoutMs.load();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Only the URL changes across redirects; method, headers and body are sent again unchanged.
    HttpRequest current = request;
    for (int redirects = 0;; ++redirects) {
        if (target.https) {
            // ceil turns a remainder of 0.4 ms into 1 ms rather than 0, and the max gives a
            // deadline that has already passed 1 ms instead of zero or a negative value. A
            // redirect from http to https also ends here, and the channel's answer is returned as
            // is.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            return https().send(current, std::max<qint64>(left.count(), 1));
        }
        HttpResponse response;
        try {
            // Every TimedOut from exchange becomes one error naming the caller's first URL, even
            // when the time ran out on a redirect.
            response = exchange(current.url, target, encodeHttpRequest(current, target),
                                current.method == "HEAD", deadline);
        } catch (const TimedOut &) {
            throw WebServiceError(
                u"No answer from %1 within %2 ms"_s.arg(request.url.toString()).arg(timeoutMs));
        }
        // Other methods, a redirect without Location, and the answer after the last allowed
        // redirect are all returned to the caller unchanged.
        const bool follow = (current.method == "GET" || current.method == "HEAD") &&
                            isRedirect(response.status) && !response.header("location").isEmpty() &&
                            redirects < maxRedirects;
        if (!follow)
            return response;
        const QUrl next =
            current.url.resolved(QUrl(QString::fromUtf8(response.header("location"))));
        target = targetOf(next);
        // A redirect to an address that is not http(s) hands the redirect answer back instead of
        // raising.
        if (!target.valid)
            return response;
        current.url = next;
    }
}

// Returns a copy taken under the lock, so callers on several threads each get a consistent target.
HttpTarget HttpClient::targetOf(const QUrl &url)
{
    std::lock_guard lock(m_targetMutex);
    if (url != m_lastUrl) {
        m_lastTarget = httpTarget(url);
        m_lastUrl = url;
    }
    return m_lastTarget;
}

bool HttpClient::takeSlot(const QString &key, Clock::time_point deadline)
{
    std::unique_lock lock(m_slotMutex);
    // operator[] creates a zero count the first time a server is seen. The wait gives up once the
    // deadline passes with every slot of that server still in use.
    if (!m_slotFreed.wait_until(lock, deadline,
                                [&] { return m_inUse[key] < maxConnectionsPerServer; }))
        return false;
    ++m_inUse[key];
    return true;
}

void HttpClient::releaseSlot(const QString &key)
{
    {
        std::lock_guard lock(m_slotMutex);
        --m_inUse[key];
    }
    // Waiters for every server share one condition variable, so all of them are woken and each one
    // checks its own server's count again.
    m_slotFreed.notify_all();
}

HttpResponse HttpClient::exchange(const QUrl &url, const HttpTarget &target,
                                  const QByteArray &message, bool head, Clock::time_point deadline)
{
    const QString &key = target.connectionKey;
    // A new connection is opened only when the server has no idle one, so the slots bound
    // the connections open to it, idle ones included.
    if (!takeSlot(key, deadline))
        throw TimedOut{};
    // Gives the slot back on every way out of exchange, including each throw. The key it refers to
    // belongs to the caller's target, which outlives this call.
    struct Slot
    {
        HttpClient &client;
        const QString &key;
        ~Slot() { client.releaseSlot(key); }
    } slot{*this, key};
    for (int attempt = 0;; ++attempt) {
        // Only the first attempt may reuse an idle connection, and the retry further down needs
        // `reused`, so there are at most two attempts: the parked connection, then a fresh one.
        std::unique_ptr<TcpConnection> connection = attempt == 0 ? takeIdle(key) : nullptr;
        const bool reused = connection != nullptr;
        if (!connection) {
            TcpConnection::Opened opened = TcpConnection::open(target.host, target.port, deadline);
            if (opened.status == TcpConnection::Status::TimedOut)
                throw TimedOut{};
            if (!opened.connection)
                throw WebServiceError(opened.error);
            connection = std::move(opened.connection);
        }

        HttpResponseReader reader(head);
        TcpConnection::Status status = connection->writeAll(message, deadline);
        QByteArray received;
        // Reads until the reader has a whole answer or has refused it, or the connection stops
        // with Closed, TimedOut or an error. Closed lets a body that runs until the close finish.
        while (status == TcpConnection::Status::Ok &&
               reader.state() == HttpResponseReader::State::NeedMore) {
            received.clear();
            status = connection->readSome(received, deadline);
            if (status == TcpConnection::Status::Ok)
                reader.feed(received);
            else if (status == TcpConnection::Status::Closed)
                reader.finishAtClose();
        }
        if (reader.state() == HttpResponseReader::State::Done) {
            // A body that ended with the close leaves status at Closed, so that connection is
            // dropped and not parked.
            if (reader.keepAlive() && status == TcpConnection::Status::Ok)
                keepIdle(key, std::move(connection));
            return reader.response();
        }
        // A kept-alive connection that the server had closed meanwhile fails before any
        // answer: the request never reached the server, so it goes again on a new one.
        if (reused && !reader.receivedAnything() && status != TcpConnection::Status::TimedOut)
            continue;
        if (status == TcpConnection::Status::TimedOut)
            throw TimedOut{};
        if (reader.state() == HttpResponseReader::State::Invalid)
            throw WebServiceError(u"%1 (%2)"_s.arg(reader.error(), url.toString()));
        // What remains is a failed connection that is neither timed out nor answered with bad
        // data, reported with the connection's own error text.
        throw WebServiceError(u"Connection to %1 failed: %2"_s.arg(key, connection->errorString()));
    }
}

std::unique_ptr<TcpConnection> HttpClient::takeIdle(const QString &key)
{
    std::lock_guard lock(m_idleMutex);
    // Walks from the back, so the most recently parked connection for this server is taken first.
    // Stale ones met along the way are erased and destroyed.
    for (auto it = m_idle.end(); it != m_idle.begin();) {
        --it;
        if (it->key != key)
            continue;
        std::unique_ptr<TcpConnection> connection = std::move(it->connection);
        const bool recent = Clock::now() - it->since < recentlyUsed;
        // erase returns the position of the next entry, and the loop's decrement then moves to the
        // entry before the one removed.
        it = m_idle.erase(it);
        // Servers close connections that stay idle for seconds, so one used a moment ago is
        // taken without asking the system; should it have closed all the same, the request
        // fails before any answer and goes again on a new connection.
        if (recent || !connection->isStale())
            return connection;
    }
    return nullptr;
}

void HttpClient::keepIdle(const QString &key, std::unique_ptr<TcpConnection> connection)
{
    std::lock_guard lock(m_idleMutex);
    m_idle.push_back({key, std::move(connection), Clock::now()});
    // When a ninth connection is parked, the oldest one at the front is closed.
    if (m_idle.size() > maxIdleConnections)
        m_idle.erase(m_idle.begin());
}

HttpsChannel &HttpClient::https()
{
    // call_once makes sure that concurrent first https requests create a single channel.
    std::call_once(m_httpsStarted, [this] { m_https = std::make_unique<HttpsChannel>(); });
    return *m_https;
}

QByteArray HttpClient::get(const QUrl &url)
{
    // A plain GET with no headers or body; redirects are followed inside send.
    HttpResponse response = send({url, "GET", {}, {}});
    if (response.status < 200 || response.status > 299)
        throw WebServiceError(u"HTTP %1 %2 from %3"_s.arg(response.status)
                                  .arg(QString::fromUtf8(response.reason), url.toString()));
    return response.body;
}
