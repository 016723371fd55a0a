/*
 * Serves HTTP/1.x over a Qt TCP server. Bytes from each socket collect in a per-connection buffer;
 * parseHttpRequest cuts one complete request off its front at a time, the handler turns it into a
 * response, and send writes that response. Requests pipelined on one connection are answered in
 * order. While a delayed answer is pending, the connection is marked busy and its later requests
 * wait in the buffer until the timer fires. Only Content-Length bodies are accepted, with size
 * limits on both header and body.
 */
#include "tools/cloudsim/HttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace cloudsim {

namespace {
// Limits of 64 KiB for the header and 32 MiB for the body; larger requests are refused with 413.
constexpr qsizetype MaxHeaderBytes = 64 * 1024;
constexpr qsizetype MaxBodyBytes = 32 * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    default:
        // Codes not listed get a generic phrase; the number in the status line still carries the
        // meaning.
        return "Status";
    }
}
} // namespace

ParsedRequest parseHttpRequest(const QByteArray &buffer)
{
    ParsedRequest parsed;
    // Marks parsed as refused and returns a copy of it, so each early exit is a single return.
    const auto refuse = [&parsed](int status, const QByteArray &text) {
        parsed.state = ParsedRequest::State::Refused;
        parsed.refusal = {status, "text/plain", text};
        return parsed;
    };
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // Until the blank line that ends the header arrives, the request is incomplete, unless the
    // buffer already exceeds the header limit.
    if (headerEnd < 0) {
        if (buffer.size() > MaxHeaderBytes)
            return refuse(413, "header too large\n");
        return parsed;
    }
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // The request line must be exactly METHOD TARGET HTTP/1.x with single spaces. trimmed drops
    // the '\r' left over from splitting on '\n'.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return refuse(400, "bad request line\n");
    HttpRequest &request = parsed.request;
    request.method = requestLine[0];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Header names are lowercased so header() lookups ignore case. Lines without a colon, or
        // starting with one, are skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    if (!request.header("transfer-encoding").isEmpty())
        return refuse(411, "only Content-Length bodies are accepted\n");
    bool lengthOk = true;
    const QByteArray lengthText = request.header("content-length");
    // No Content-Length means no body, as for a GET.
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0 || length > MaxBodyBytes)
        return refuse(413, "bad or too large Content-Length\n");
    // A header ending at offset 100 with Content-Length 20 needs 124 bytes in the buffer; the
    // extra 4 are the "\r\n\r\n".
    if (buffer.size() < headerEnd + 4 + length)
        return parsed; // wait for the rest of the body
    request.body = buffer.mid(headerEnd + 4, length);
    // consumed lets the caller keep any bytes that belong to the next pipelined request.
    parsed.consumed = headerEnd + 4 + length;

    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    // The path is percent-decoded; the query is kept as sent, so callers compare it undecoded.
    request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));

    const QByteArray connectionHeader = request.header("connection").toLower();
    // HTTP/1.1 stays open unless the client asks to close; HTTP/1.0 closes unless the client asks
    // for keep-alive.
    parsed.keepAlive = requestLine[2] == "HTTP/1.1" ? connectionHeader != "close"
                                                    : connectionHeader == "keep-alive";
    parsed.state = ParsedRequest::State::Done;
    return parsed;
}

struct HttpServer::Connection
{
    QByteArray buffer;
    bool busy = false; // an answer is pending (delayed)
};

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer()
{
    // The sockets are children of the TCP server and are deleted with it; only the connection
    // records are deleted here.
    qDeleteAll(m_connections);
}

bool HttpServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (m_server->listen(address, port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

QHostAddress HttpServer::address() const
{
    return m_server->serverAddress();
}

void HttpServer::onNewConnection()
{
    // Drains every pending connection, since one signal can stand for several.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, new Connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            m_connections.value(socket)->buffer.append(socket->readAll());
            process(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The record is removed at once, so later timers and readyRead handlers see the socket
            // as gone. The socket itself is deleted once control returns to the event loop.
            delete m_connections.take(socket);
            socket->deleteLater();
        });
    }
}

void HttpServer::process(QTcpSocket *socket)
{
    Connection *conn = m_connections.value(socket);
    // Loops so that several requests already in the buffer are answered in one pass; busy stops
    // the loop while a delayed answer is pending.
    while (conn && !conn->busy) {
        const ParsedRequest parsed = parseHttpRequest(conn->buffer);
        if (parsed.state == ParsedRequest::State::NeedMore)
            return;
        if (parsed.state == ParsedRequest::State::Refused) {
            // A refused request gets its error answer and the connection is closed, dropping
            // whatever is still buffered.
            send(socket, parsed.refusal, false);
            return;
        }
        // The request is taken off the buffer before the handler runs, so a later pass does not
        // see it again.
        conn->buffer.remove(0, parsed.consumed);
        const HttpRequest &request = parsed.request;
        const bool keepAlive = parsed.keepAlive;
        const HttpResponse response = m_handler(request);
        if (response.delayMs > 0) {
            conn->busy = true;
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(response.delayMs, this, [this, guard, response, keepAlive] {
                // The timer is tied to the server, so it does not fire once the server is gone.
                // The guard covers a socket that closed or was deleted in the meantime.
                if (!guard || !m_connections.contains(guard))
                    return;
                m_connections.value(guard)->busy = false;
                send(guard, response, keepAlive);
                // Resumes with requests that arrived during the delay; the socket may have been
                // dropped meanwhile, hence the check.
                if (keepAlive && m_connections.contains(guard))
                    process(guard);
            });
            return;
        }
        send(socket, response, keepAlive);
        if (!keepAlive)
            return;
        // The record is looked up again; a null record, for a socket no longer tracked, ends the
        // loop.
        conn = m_connections.value(socket);
    }
}

void HttpServer::send(QTcpSocket *socket, const HttpResponse &response, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    // The Connection header tells the client the decision taken for this request, so it knows
    // whether to reuse the socket.
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    socket->write(head + response.body);
    if (!keepAlive) {
        // Buffered bytes of later requests are dropped. disconnectFromHost closes the socket only
        // after the written answer has been sent.
        m_connections.value(socket)->buffer.clear();
        socket->disconnectFromHost();
    }
}

} // namespace cloudsim
