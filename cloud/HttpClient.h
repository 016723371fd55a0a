#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>

class QObject;

struct HttpRequest
{
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct HttpResponse
{
    int status = 0;
    QByteArray reason;
    QByteArray body;
};

// Blocking HTTP for callers on any thread. The requests run on a network thread of
// this object's own, through one QNetworkAccessManager, so keep-alive connections are
// shared by every caller. The calling thread blocks until the answer, an error or the
// time-out; it does not process events meanwhile, so nothing can re-enter the caller
// during a call (a call on the main thread freezes the window for at most the time-out).
class HttpClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    explicit HttpClient(std::chrono::milliseconds timeout = defaultTimeout);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Limit for a whole request, from sending to the last byte of the answer.
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const;

    // Any HTTP status is returned; no connection, an address that is not http(s) and
    // the time-out raise WebServiceError.
    HttpResponse send(const HttpRequest &request);

    // GET that also raises WebServiceError for a status outside 200-299.
    QByteArray get(const QUrl &url);

private:
    QThread m_thread;
    QObject *m_worker = nullptr; // lives on m_thread
    std::atomic<qint64> m_timeoutMs;
};
