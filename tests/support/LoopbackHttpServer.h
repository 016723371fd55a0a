#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A small HTTP/1.1 server for tests, on 127.0.0.1 with an ephemeral port, running on a
// thread of its own so that a test may call it with blocking clients. It records every
// request and answers from a queue of scripted answers, then from a handler. The thread is
// started, fed and stopped only through standard threads, locks and atomics, so that
// ThreadSanitizer sees every hand-over (Qt's event queue is hidden from it).
class LoopbackHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body{};
        int connection = 0; // 1 for the first connection accepted, and so on
    };

    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body{};
        bool silent = false; // keep the connection open and never answer
        QByteArray raw{};    // when set, sent verbatim instead of the composed answer
        bool close = false;  // close the connection after the answer (with silent: instead)
    };

    using Handler = std::function<Answer(const Request &)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:PORT/"

    void enqueue(const Answer &answer);
    // Answers requests once the queue is empty; without one they get 404.
    void setHandler(Handler handler);

    QList<Request> requests() const;
    int connectionCount() const;

    // Used by the server thread.
    Answer answerFor(const Request &request);
    int registerConnection();

private:
    void serve(std::mutex &startMutex, std::condition_variable &started);

    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    quint16 m_port = 0;
    bool m_started = false; // set by the thread once it listens (or could not)
    mutable std::mutex m_mutex;
    std::deque<Answer> m_queue;
    Handler m_handler;
    QList<Request> m_requests;
    int m_connections = 0;
};
