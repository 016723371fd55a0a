#include "tests/support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// Parses complete requests out of a connection's buffer and answers them.
void serveConnection(LoopbackHttpServer *server, QTcpSocket *socket, int connection)
{
    auto buffer = std::make_shared<QByteArray>();
    auto silenced = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
        buffer->append(socket->readAll());
        while (!*silenced) {
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            LoopbackHttpServer::Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            request.connection = connection;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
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
            if (answer.silent || answer.close) {
                *silenced = true;
                return;
            }
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    m_thread.setObjectName(u"loopback-http"_s);
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    QObject *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [this, worker] {
            auto *listener = new QTcpServer(worker);
            listener->listen(QHostAddress::LocalHost, 0);
            m_port = listener->serverPort();
            QObject::connect(listener, &QTcpServer::newConnection, listener, [this, listener] {
                while (QTcpSocket *socket = listener->nextPendingConnection())
                    serveConnection(this, socket, registerConnection());
            });
        },
        Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    QObject *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] {
        delete worker;
        QThread::currentThread()->quit();
    });
    m_thread.wait();
}

QString LoopbackHttpServer::baseUrl() const
{
    return u"http://127.0.0.1:%1/"_s.arg(m_port);
}

void LoopbackHttpServer::enqueue(const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_queue.push_back(answer);
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int LoopbackHttpServer::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

LoopbackHttpServer::Answer LoopbackHttpServer::answerFor(const Request &request)
{
    Handler handler;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        if (!m_queue.empty()) {
            Answer answer = m_queue.front();
            m_queue.pop_front();
            return answer;
        }
        handler = m_handler;
    }
    if (handler)
        return handler(request);
    return {404, "Not Found", "text/plain", "no answer scripted"};
}

int LoopbackHttpServer::registerConnection()
{
    QMutexLocker lock(&m_mutex);
    return ++m_connections;
}
