#include "cloud/HttpsChannel.h"

#include "cloud/WebServiceError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Extra time the caller grants the network thread beyond the request's own time-out,
// so that the timer on the network thread normally decides and reports first.
constexpr qint64 callerGraceMs = 5000;

struct PendingCall
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    HttpResponse response;
    QString error;
};

void complete(const std::shared_ptr<PendingCall> &call, HttpResponse response, QString error)
{
    {
        std::lock_guard lock(call->mutex);
        call->response = std::move(response);
        call->error = std::move(error);
        call->finished = true;
    }
    call->done.notify_all();
}

void startRequest(QNetworkAccessManager *manager, const HttpRequest &request, qint64 timeoutMs,
                  const std::shared_ptr<PendingCall> &call)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    QNetworkReply *reply = manager->sendCustomRequest(networkRequest, request.method, request.body);

    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(int(timeoutMs));

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timedOut, timeoutMs, call] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*timedOut) {
            complete(
                call, {},
                u"No answer from %1 within %2 ms"_s.arg(reply->url().toString()).arg(timeoutMs));
        } else if (status.isValid()) {
            complete(call,
                     {status.toInt(),
                      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                      reply->readAll(), reply->rawHeaderPairs()},
                     {});
        } else {
            complete(call, {}, reply->errorString());
        }
    });
}

} // namespace

HttpsChannel::HttpsChannel()
{
    m_thread.setObjectName(u"https-client"_s);
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

HttpsChannel::~HttpsChannel()
{
    QObject *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] {
        delete worker;
        QThread::currentThread()->quit();
    });
    m_thread.wait();
}

HttpResponse HttpsChannel::send(const HttpRequest &request, qint64 timeoutMs)
{
    auto call = std::make_shared<PendingCall>();
    QObject *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, request, timeoutMs, call] {
        // The manager is created on first use so that it belongs to the network thread.
        auto *manager = worker->findChild<QNetworkAccessManager *>();
        if (!manager)
            manager = new QNetworkAccessManager(worker);
        startRequest(manager, request, timeoutMs, call);
    });

    std::unique_lock lock(call->mutex);
    if (!call->done.wait_for(lock, std::chrono::milliseconds(timeoutMs + callerGraceMs),
                             [&] { return call->finished; }))
        throw WebServiceError(
            u"No answer from %1 within %2 ms"_s.arg(request.url.toString()).arg(timeoutMs));
    if (!call->error.isEmpty())
        throw WebServiceError(call->error);
    return call->response;
}
