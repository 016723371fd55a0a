#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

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
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first header of that name (any letter case), or empty.
    QByteArray header(QByteArrayView name) const;
};

// Where a request goes, worked out from its URL once: what the connection and the
// request's first lines need.
struct HttpTarget
{
    bool valid = false; // an http or https URL with a host
    bool https = false;
    QString host; // as the name lookup takes it
    quint16 port = 0;
    QString connectionKey;    // host:port
    QByteArray requestTarget; // path and query, encoded
    QByteArray hostHeader;    // host, and the port unless it is the scheme's own
};
HttpTarget httpTarget(const QUrl &url);

// The bytes of an HTTP/1.1 request for `request.url` (host, port, path and query), with
// Host and Content-Length added. Raises WebServiceError for a method or header that would
// break the message apart (line breaks, separators), so nothing can be smuggled in.
QByteArray encodeHttpRequest(const HttpRequest &request);
// The same for a target already worked out from `request.url`.
QByteArray encodeHttpRequest(const HttpRequest &request, const HttpTarget &target);

// Reads one HTTP/1.x response from the bytes of a connection as they arrive: bodies with
// a length, chunked bodies and bodies that end with the connection. Interim 1xx answers
// are skipped. Oversized or malformed answers are refused.
class HttpResponseReader
{
public:
    enum class State { NeedMore, Done, Invalid };

    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    // The largest answer body taken (64 MiB, far above any service answer or firmware
    // image): a larger one is refused as it arrives, so memory stays bounded.
    static constexpr qsizetype maxBodyBytes = 64 * 1024 * 1024;

    explicit HttpResponseReader(bool headRequest = false) : m_headRequest(headRequest) {}

    // Takes the bytes that arrived since the last call.
    State feed(const QByteArray &bytes);
    // The peer closed the connection: ends a body that runs to the close, or reports the
    // answer as cut short.
    State finishAtClose();

    State state() const { return m_state; }
    bool receivedAnything() const { return m_receivedAnything; }
    // Whether the connection may carry another request after this answer.
    bool keepAlive() const { return m_keepAlive; }
    const HttpResponse &response() const { return m_response; }
    QString error() const { return m_error; }

private:
    enum class Phase {
        Head,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailer,
        ToClose,
        End
    };

    State step();
    State parseHead(qsizetype headEnd);
    State fail(const QString &error);
    State finish();

    bool m_headRequest;
    bool m_receivedAnything = false;
    bool m_keepAlive = true;
    State m_state = State::NeedMore;
    Phase m_phase = Phase::Head;
    QByteArray m_buffer;
    qsizetype m_remaining = 0; // bytes still expected in a length body or chunk
    HttpResponse m_response;
    QString m_error;
};
