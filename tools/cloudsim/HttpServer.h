#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace cloudsim {

struct HttpRequest
{
    QByteArray method;
    QString path;                          // decoded path without the query
    QString query;                         // raw query text after "?"
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    int delayMs = 0; // answer only after this many milliseconds
};

// One request read from the start of a connection's bytes.
struct ParsedRequest
{
    enum class State { NeedMore, Done, Refused };
    State state = State::NeedMore;
    HttpRequest request;    // Done
    bool keepAlive = false; // Done: the connection carries the next request
    qsizetype consumed = 0; // Done: the bytes the request took
    HttpResponse refusal{}; // Refused: the answer sent before the connection closes
};
ParsedRequest parseHttpRequest(const QByteArray &buffer);

// A small HTTP/1.1 server: keep-alive connections, bodies framed by Content-Length,
// one request at a time per connection (later requests wait until the earlier answer
// has been written, also when that answer is delayed).
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Binds exactly this address; port 0 picks a free one.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const;
    QHostAddress address() const;

private:
    struct Connection;
    void onNewConnection();
    void process(QTcpSocket *socket);
    void send(QTcpSocket *socket, const HttpResponse &response, bool keepAlive);

    Handler m_handler;
    QTcpServer *m_server;
    QHash<QTcpSocket *, Connection *> m_connections;
};

} // namespace cloudsim
