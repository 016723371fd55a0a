#pragma once

#include "cloud/HttpMessage.h"

#include <QThread>

class QNetworkAccessManager;
class ThreadHandOff;

// Carries https requests through Qt's network stack (certificate checks, redirects) on a
// network thread of its own; callers on any thread block until the answer, an error or
// the time-out, without processing events.
class HttpsChannel
{
public:
    HttpsChannel();
    ~HttpsChannel();
    HttpsChannel(const HttpsChannel &) = delete;
    HttpsChannel &operator=(const HttpsChannel &) = delete;

    // Any HTTP status is returned; failures and the time-out raise WebServiceError.
    HttpResponse send(const HttpRequest &request, qint64 timeoutMs);

private:
    QThread m_thread;
    ThreadHandOff *m_worker = nullptr; // lives on m_thread, which deletes it as it ends
    // A child of the worker, made on first use so that it belongs to the network thread;
    // only ever touched there.
    QNetworkAccessManager *m_manager = nullptr;
};
