/*
 * Runs https requests through Qt's network access manager on a thread of its own. send posts a
 * task through the worker to that thread, creates the manager there on first use and starts the
 * request. Reply signals on the network thread handle the time-out, the size limit and completion.
 * The result goes into a PendingCall shared with the caller, who waits on its condition variable
 * without processing events. Because the call is shared, the network thread can still complete it
 * after the caller has stopped waiting.
 */
#include "cloud/HttpsChannel.h"

#include "app/ThreadHandOff.h"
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

// Owned jointly by the waiting caller and the reply's handlers; whichever lets go last frees it.
struct PendingCall
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    HttpResponse response;
    QString error;
};

// Fills in the result under the lock, then wakes the caller outside it.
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
    // Headers are copied raw and the method goes through sendCustomRequest, so any method string
    // is sent as given.
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    QNetworkReply *reply = manager->sendCustomRequest(networkRequest, request.method, request.body);

    // Both abort paths end in the same finished signal. These flags, shared by the handlers, tell
    // that handler why the reply stopped.
    auto timedOut = std::make_shared<bool>(false);
    // The timer is a child of the reply, so it goes away when the reply does.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(int(timeoutMs));

    // The same answer size limit as on plain http, checked while the answer arrives so
    // that an oversized one is never held in memory whole.
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge](qint64 received, qint64 total) {
                         // total is -1 when the size is not announced, so in that case only the
                         // bytes already received can trip the limit.
                         if (received > HttpResponseReader::maxBodyBytes ||
                             total > HttpResponseReader::maxBodyBytes) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });

    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, timedOut, tooLarge, timeoutMs, call] {
            // deleteLater, because the reply is still inside its own signal here.
            reply->deleteLater();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // The abort reasons are checked before the status, so an abort after the head arrived
            // still reports the size limit or the time-out.
            if (*tooLarge) {
                complete(call, {}, u"The answer is too large (%1)"_s.arg(reply->url().toString()));
            } else if (*timedOut) {
                complete(call, {},
                         u"No answer from %1 within %2 ms"_s.arg(reply->url().toString())
                             .arg(timeoutMs));
            } else if (status.isValid()) {
                complete(
                    call,
                    {status.toInt(),
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                     reply->readAll(), reply->rawHeaderPairs()},
                    {});
            } else {
                // No status means no HTTP answer at all, so the reply's network error text is
                // reported.
                complete(call, {}, reply->errorString());
            }
        });
}

} // namespace

HttpsChannel::HttpsChannel()
{
    m_thread.setObjectName(u"https-client"_s);
    // Created without a parent, since a QObject with a parent cannot be moved to another thread.
    m_worker = new ThreadHandOff;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

HttpsChannel::~HttpsChannel()
{
    // The worker, and the network manager under it, go on the network thread as it ends.
    ThreadHandOff *worker = m_worker;
    // The posted task deletes the worker and stops the thread's event loop from inside that
    // thread. wait then blocks until the thread has ended.
    worker->post([worker] {
        worker->deleteLater();
        QThread::currentThread()->quit();
    });
    m_thread.wait();
}

HttpResponse HttpsChannel::send(const HttpRequest &request, qint64 timeoutMs)
{
    auto call = std::make_shared<PendingCall>();
    ThreadHandOff *worker = m_worker;
    // The request is copied into the task, so it stays valid on the network thread whatever the
    // caller does with its own copy.
    worker->post([this, worker, request, timeoutMs, call] {
        if (!m_manager)
            m_manager = new QNetworkAccessManager(worker);
        startRequest(m_manager, request, timeoutMs, call);
    });

    std::unique_lock lock(call->mutex);
    // The caller waits the time-out plus 5 s, so the network thread's timer normally reports
    // first. If the wait still expires, the PendingCall stays alive through the reply's handlers.
    if (!call->done.wait_for(lock, std::chrono::milliseconds(timeoutMs + callerGraceMs),
                             [&] { return call->finished; }))
        throw WebServiceError(
            u"No answer from %1 within %2 ms"_s.arg(request.url.toString()).arg(timeoutMs));
    // An error text that is not empty marks a failed call.
    if (!call->error.isEmpty())
        throw WebServiceError(call->error);
    return call->response;
}
