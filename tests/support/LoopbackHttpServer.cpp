/*
 * Runs the test HTTP server: a thread owns a QTcpServer and an event loop, and each accepted
 * socket gets a parser that splits its buffered bytes into requests and writes back whatever
 * answerFor picks. The constructor blocks until the thread reports its port; the destructor sets
 * an atomic flag that the thread's timer checks every 5 ms, then joins. The recorded requests,
 * scripted answers, handler and connection count are shared under m_mutex, which answerFor and
 * registerConnection take from the server thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Parses complete requests out of a connection's buffer and answers them.
void serveConnection(LoopbackHttpServer *server, QTcpSocket *socket, int connection)
{
    // Shared pointers keep the buffer and the flag alive across calls, since the lambda holds
    // copies.
    auto buffer = std::make_shared<QByteArray>();
    auto silenced = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
        buffer->append(socket->readAll());
        // Loops so that several requests that arrive in one read are each answered in turn.
        while (!*silenced) {
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            // The headers are still incomplete, so it waits for more data.
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            LoopbackHttpServer::Request request;
            // The request line, such as "GET /path HTTP/1.1", gives the method and target.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            request.connection = connection;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // Skips lines with no name before a colon.
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A missing or non-numeric length counts as 0, so such a request has no body.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // Waits until the whole body has arrived before answering.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            // Drops the answered request so the next one starts the buffer.
            buffer->remove(0, headerEnd + 4 + length);

            const LoopbackHttpServer::Answer answer = server->answerFor(request);
            if (!answer.silent && !answer.raw.isEmpty()) {
                socket->write(answer.raw);
            } else if (!answer.silent) {
                socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                              answer.reason + "\r\nContent-Type: " + answer.contentType +
                              "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                              "\r\nConnection: keep-alive\r\n\r\n" + answer.body);
            }
            if (answer.close)
                socket->disconnectFromHost();
            // Data that arrives later is buffered but never parsed again.
            if (answer.silent || answer.close) {
                *silenced = true;
                return;
            }
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace

// Blocks until the thread has set m_port, so port() and baseUrl() are ready on return; the stack
// mutex lives until the wait ends.
LoopbackHttpServer::LoopbackHttpServer()
{
    std::mutex startMutex;
    std::condition_variable started;
    std::unique_lock lock(startMutex);
    m_thread = std::thread([this, &startMutex, &started] { serve(startMutex, started); });
    started.wait(lock, [this] { return m_started; });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stopping = true;
    m_thread.join();
}

void LoopbackHttpServer::serve(std::mutex &startMutex, std::condition_variable &started)
{
    QEventLoop loop;
    QTcpServer listener;
    // Port 0 asks for an ephemeral port; if listening fails, serverPort() gives 0.
    listener.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
        while (QTcpSocket *socket = listener.nextPendingConnection())
            serveConnection(this, socket, registerConnection());
    });
    // The owner asks the thread to end through an atomic flag, looked at every few
    // milliseconds.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [this, &loop] {
        if (m_stopping)
            loop.quit();
    });
    stopCheck.start(5);
    {
        // Signalled under the lock: the owner's condition variable ends with its wait.
        std::lock_guard lock(startMutex);
        m_port = listener.serverPort();
        m_started = true;
        started.notify_one();
    }
    loop.exec();
}

QString LoopbackHttpServer::baseUrl() const
{
    return u"http://127.0.0.1:%1/"_s.arg(m_port);
}

void LoopbackHttpServer::enqueue(const Answer &answer)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(answer);
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LoopbackHttpServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

// Records the request, then answers from the queue first, then from the handler, and otherwise
// with 404.
LoopbackHttpServer::Answer LoopbackHttpServer::answerFor(const Request &request)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.append(request);
        if (!m_queue.empty()) {
            Answer answer = m_queue.front();
            m_queue.pop_front();
            return answer;
        }
        handler = m_handler;
    }
    // The handler runs outside the lock, so it may call enqueue or requests() without deadlocking.
    if (handler)
        return handler(request);
    return {404, "Not Found", "text/plain", "no answer scripted"};
}

int LoopbackHttpServer::registerConnection()
{
    std::lock_guard lock(m_mutex);
    // Connection numbers start at 1.
    return ++m_connections;
}
