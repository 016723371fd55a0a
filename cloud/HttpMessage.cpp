/*
 * Builds HTTP/1.1 request bytes and reads HTTP/1.x responses. httpTarget derives from a URL
 * everything the connection and the request's first lines need. encodeHttpRequest writes the
 * request line, Host, the caller's checked headers, a default User-Agent and Content-Length.
 * HttpResponseReader gathers incoming bytes in a buffer and runs step, a state machine over Phase,
 * until a step makes no progress. parseHead reads the status and headers and chooses how the body
 * is framed: by length, by chunks, or until the close. fail and finish end the reading and decide,
 * together with the headers, whether the connection may be kept alive.
 */
#include "cloud/HttpMessage.h"

#include "cloud/WebServiceError.h"

using namespace Qt::StringLiterals;

namespace {

// Characters of an HTTP token (method and header names).
bool isToken(const QByteArray &text)
{
    // An empty name or method is refused, so a line such as ": x" is never written.
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c))
            return false;
    }
    return true;
}

bool isHeaderValue(const QByteArray &text)
{
    // CR or LF would start a new header line, and NUL is refused as well.
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

// Names the client writes itself; a caller's own would contradict them.
bool isFramingHeader(const QByteArray &name)
{
    // Such a header is refused with an error instead of being dropped. The client writes Host and
    // Content-Length itself, and Connection or Transfer-Encoding would change how the message is
    // framed.
    for (const char *reserved : {"host", "content-length", "transfer-encoding", "connection"})
        if (name.compare(reserved, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Matches comma-separated items without regard to case. The caller prefixes each value with a
// comma, so ",keep-alive, Upgrade" yields "", "keep-alive" and "Upgrade", and the empty item never
// matches a real token.
bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (;;) {
        const qsizetype comma = list.indexOf(',');
        const QByteArrayView item = comma < 0 ? list : list.first(comma);
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
        if (comma < 0)
            return false;
        list = list.sliced(comma + 1);
    }
}

bool parseDecimal(QByteArrayView text, qsizetype &value)
{
    // At most 15 digits keeps the value below 10^15. An empty text, or any character other than
    // 0-9 (including a sign or a space), is refused.
    if (text.isEmpty() || text.size() > 15)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool parseHex(QByteArrayView text, qsizetype &value)
{
    // At most 12 hex digits keeps a chunk size below 16^12. The digits are read in either letter
    // case.
    if (text.isEmpty() || text.size() > 12)
        return false;
    value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    return true;
}

} // namespace

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpTarget httpTarget(const QUrl &url)
{
    HttpTarget target;
    const QString scheme = url.scheme();
    target.https = scheme.compare(u"https"_s, Qt::CaseInsensitive) == 0;
    const QString host = url.host(QUrl::FullyEncoded);
    target.valid = url.isValid() && !host.isEmpty() &&
                   (target.https || scheme.compare(u"http"_s, Qt::CaseInsensitive) == 0);
    const int defaultPort = target.https ? 443 : 80;
    const int port = url.port(defaultPort);
    target.host = url.host(QUrl::EncodeUnicode);
    target.port = quint16(port);
    target.connectionKey = target.host + u':' + QString::number(port);
    target.requestTarget = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.requestTarget.isEmpty())
        target.requestTarget = "/";
    if (url.hasQuery())
        target.requestTarget += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    target.hostHeader = host.toLatin1();
    // An IPv6 literal contains colons, so it gets brackets in Host to keep it apart from the port.
    if (target.hostHeader.contains(':'))
        target.hostHeader = '[' + target.hostHeader + ']';
    if (port != defaultPort)
        target.hostHeader += ':' + QByteArray::number(port);
    return target;
}

QByteArray encodeHttpRequest(const HttpRequest &request)
{
    // Overload that works out the target from the request's own URL.
    return encodeHttpRequest(request, httpTarget(request.url));
}

QByteArray encodeHttpRequest(const HttpRequest &request, const HttpTarget &target)
{
    if (!isToken(request.method))
        throw WebServiceError(
            u"Invalid request method \"%1\""_s.arg(QString::fromLatin1(request.method)));
    QByteArray bytes;
    // 256 bytes of room for the request line's fixed text and the headers; more headers just let
    // the array grow.
    bytes.reserve(256 + target.requestTarget.size() + request.body.size());
    bytes += request.method;
    bytes += ' ';
    bytes += target.requestTarget;
    bytes += " HTTP/1.1\r\nHost: ";
    bytes += target.hostHeader;
    bytes += "\r\n";
    bool userAgent = false;
    for (const auto &[name, value] : request.headers) {
        if (!isToken(name) || !isHeaderValue(value) || isFramingHeader(name))
            throw WebServiceError(
                u"Invalid request header \"%1\""_s.arg(QString::fromLatin1(name)));
        // A User-Agent given by the caller replaces the default written below.
        userAgent = userAgent || name.compare("user-agent", Qt::CaseInsensitive) == 0;
        bytes += name;
        bytes += ": ";
        bytes += value;
        bytes += "\r\n";
    }
    if (!userAgent)
        bytes += "User-Agent: kivo-config/" QT_STRINGIFY(KIVO_VERSION_MAJOR) "." QT_STRINGIFY(
            KIVO_VERSION_MINOR) "\r\n";
    // An empty POST or PUT still carries "Content-Length: 0", so the server does not wait for a
    // body. Other methods without a body get no Content-Length at all.
    if (!request.body.isEmpty() || request.method == "POST" || request.method == "PUT") {
        bytes += "Content-Length: ";
        bytes += QByteArray::number(request.body.size());
        bytes += "\r\n";
    }
    bytes += "\r\n";
    bytes += request.body;
    return bytes;
}

// Empty input changes nothing and does not count as received. Any bytes at all mark the answer as
// begun, and exchange uses this to decide whether a failed reused connection may be retried.
HttpResponseReader::State HttpResponseReader::feed(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return m_state;
    m_receivedAnything = true;
    if (m_state != State::NeedMore) {
        // Bytes after a whole answer were never asked for: the connection is out of step.
        m_keepAlive = false;
        return m_state;
    }
    m_buffer.append(bytes);
    // Each step handles one part of the answer; stop when a step changes nothing.
    for (;;) {
        const Phase phase = m_phase;
        const qsizetype size = m_buffer.size();
        step();
        if (m_state != State::NeedMore || (phase == m_phase && size == m_buffer.size()))
            break;
    }
    return m_state;
}

// Only a body framed as running until the close ends well here. A close at any other point is
// reported as a cut-short answer, or as no answer when nothing came at all.
HttpResponseReader::State HttpResponseReader::finishAtClose()
{
    m_keepAlive = false;
    if (m_state != State::NeedMore)
        return m_state;
    if (m_phase == Phase::ToClose)
        return finish();
    return fail(m_receivedAnything ? u"The connection closed before the whole answer arrived"_s
                                   : u"The connection closed without an answer"_s);
}

HttpResponseReader::State HttpResponseReader::fail(const QString &error)
{
    m_error = error;
    m_keepAlive = false;
    return m_state = State::Invalid;
}

// Bytes left over after a complete answer mean the connection is out of step, so it is not kept.
HttpResponseReader::State HttpResponseReader::finish()
{
    m_phase = Phase::End;
    if (!m_buffer.isEmpty())
        m_keepAlive = false;
    m_buffer.clear();
    return m_state = State::Done;
}

HttpResponseReader::State HttpResponseReader::step()
{
    // Moves up to `m_remaining` bytes of body out of the buffer.
    const auto takeBody = [this] {
        // Takes the smaller of the bytes still owed and the bytes buffered, so any data beyond the
        // current body or chunk stays in the buffer for the next phase.
        const qsizetype count = std::min(m_remaining, m_buffer.size());
        m_response.body.append(m_buffer.constData(), count);
        m_buffer.remove(0, count);
        m_remaining -= count;
    };
    switch (m_phase) {
    case Phase::Head: {
        // Limit example: with maxHeaderBytes at 65536, a head whose blank line starts at offset
        // 65536 is still accepted. A buffer of up to 65539 bytes without "\r\n\r\n" may still be
        // that head with its last three bytes missing, so only a longer one is refused.
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        // Without its end in sight yet, the head may still end within the limit while the
        // three bytes before its blank line are missing.
        if (headEnd > maxHeaderBytes || (headEnd < 0 && m_buffer.size() > maxHeaderBytes + 3))
            return fail(u"The answer's header is too large"_s);
        return headEnd < 0 ? m_state : parseHead(headEnd);
    }
    case Phase::LengthBody:
        takeBody();
        return m_remaining == 0 ? finish() : m_state;
    case Phase::ChunkSize:
    case Phase::Trailer: {
        const qsizetype lineEnd = m_buffer.indexOf("\r\n");
        if (lineEnd < 0) {
            // A size or trailer line longer than 4 KiB without an end is refused rather than
            // buffered for ever.
            if (m_buffer.size() > 4096)
                return fail(u"Malformed chunked answer"_s);
            return m_state;
        }
        const QByteArray line = m_buffer.left(lineEnd);
        m_buffer.remove(0, lineEnd + 2);
        // Trailer lines are dropped unread until the empty line that ends the answer.
        if (m_phase == Phase::Trailer)
            return line.isEmpty() ? finish() : m_state;
        // Example: "1a;name=x" is cut at the ';', "1a" gives 26, and 26 bytes of data followed by
        // CRLF are then expected. A size of 0 moves on to the trailer.
        const qsizetype extension = line.indexOf(';');
        qsizetype size = 0;
        if (!parseHex(line.left(extension < 0 ? line.size() : extension).trimmed(), size))
            return fail(u"Malformed chunked answer"_s);
        // Written as a subtraction so that the check cannot overflow. It counts the body already
        // gathered from earlier chunks.
        if (size > maxBodyBytes - m_response.body.size())
            return fail(u"The answer is too large"_s);
        m_remaining = size;
        m_phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
        return m_state;
    }
    case Phase::ChunkData:
        takeBody();
        // Only the CRLF after the chunk's data remains before the next size line.
        if (m_remaining == 0)
            m_phase = Phase::ChunkDataEnd;
        return m_state;
    case Phase::ChunkDataEnd:
        if (m_buffer.size() < 2)
            return m_state;
        if (!m_buffer.startsWith("\r\n"))
            return fail(u"Malformed chunked answer"_s);
        m_buffer.remove(0, 2);
        m_phase = Phase::ChunkSize;
        return m_state;
    case Phase::ToClose:
        // A body that runs until the close grows as data arrives, and is refused once it would
        // pass maxBodyBytes.
        if (m_buffer.size() > maxBodyBytes - m_response.body.size())
            return fail(u"The answer is too large"_s);
        m_response.body += m_buffer;
        m_buffer.clear();
        return m_state;
    case Phase::End:
        break;
    }
    return m_state;
}

// Called with the offset of "\r\n\r\n". It removes the head from the buffer, and for an interim
// 1xx answer it goes back to reading another head.
HttpResponseReader::State HttpResponseReader::parseHead(qsizetype headEnd)
{
    // The head's lines, each without its line end.
    const QByteArrayView head = QByteArrayView(m_buffer).first(headEnd);
    qsizetype lineStart = 0;
    const auto nextLine = [&]() -> QByteArrayView {
        if (lineStart > head.size())
            return {};
        // Searching m_buffer gives the same offsets as searching head, which starts at the
        // buffer's first byte. Bare LF line ends are accepted too, and a trailing CR is cut off.
        qsizetype end = m_buffer.indexOf('\n', lineStart);
        if (end < 0 || end > head.size())
            end = head.size();
        QByteArrayView line = head.sliced(lineStart, end - lineStart);
        lineStart = end + 1;
        return line.endsWith('\r') ? line.chopped(1) : line;
    };

    const QByteArrayView statusLine = nextLine();
    // Example: "HTTP/1.1 200 OK" has its space at 8, the code "200" at 9-11 and a space at 12, so
    // the reason is "OK". "HTTP/1.1 204" of exactly 12 bytes gives an empty reason.
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ')
        return fail(u"Not an HTTP answer"_s);
    qsizetype status = 0;
    if (!parseDecimal(statusLine.sliced(9, 3), status) || status < 100 ||
        (statusLine.size() > 12 && statusLine[12] != ' '))
        return fail(u"Not an HTTP answer"_s);
    m_response = {int(status), statusLine.sliced(12).trimmed().toByteArray(), {}, {}};
    m_response.headers.reserve(8);
    // The character after "HTTP/1." tells 1.0 from later versions, and this decides the keep-alive
    // default below.
    const bool http10 = statusLine[7] == '0';

    QByteArray connection, transferEncoding;
    qsizetype contentLength = -1;
    while (lineStart <= head.size()) {
        const QByteArrayView line = nextLine();
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or with an empty name, are skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.first(colon).trimmed().toByteArray();
        const QByteArray value = line.sliced(colon + 1).trimmed().toByteArray();
        m_response.headers.append({name, value});
        if (name.compare("connection", Qt::CaseInsensitive) == 0) {
            connection += ',' + value;
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            transferEncoding += ',' + value;
        } else if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            qsizetype length = 0;
            // Repeated Content-Length headers must all agree, otherwise the answer is refused.
            if (!parseDecimal(value, length) || (contentLength >= 0 && length != contentLength))
                return fail(u"Invalid Content-Length in the answer"_s);
            contentLength = length;
        }
    }
    m_buffer.remove(0, headEnd + 4);

    if (status < 200) {
        // Interim answers (100 Continue and the like) precede the real one.
        if (status == 101)
            return fail(u"The server switched protocols"_s);
        // m_phase stays Head. The next head may already be in the buffer, and feed's loop goes on
        // because the buffer has shrunk.
        m_response = {};
        return m_state;
    }
    // HTTP/1.0 keeps a connection only when the server asks with keep-alive, while 1.1 keeps it
    // unless the server sends close.
    m_keepAlive = http10 ? hasToken(connection, "keep-alive") : !hasToken(connection, "close");
    // Answers to HEAD, and 204 and 304 answers, have no body, so they end right after the head.
    if (m_headRequest || status == 204 || status == 304)
        return finish();
    if (!transferEncoding.isEmpty()) {
        const QList<QByteArray> codings = transferEncoding.split(',');
        // Only a final "chunked" coding frames the body. With any other final coding the body runs
        // until the close. Transfer-Encoding takes precedence over Content-Length.
        if (codings.last().trimmed().compare("chunked", Qt::CaseInsensitive) == 0) {
            m_phase = Phase::ChunkSize;
            return m_state;
        }
        m_keepAlive = false;
        m_phase = Phase::ToClose;
        return m_state;
    }
    if (contentLength >= 0) {
        if (contentLength > maxBodyBytes)
            return fail(u"The answer is too large"_s);
        // Room for the whole body up front, but not more than a sane answer needs: a false
        // length must not claim a large block before any of it arrives.
        m_response.body.reserve(std::min<qsizetype>(contentLength, 4 * 1024 * 1024));
        m_remaining = contentLength;
        m_phase = Phase::LengthBody;
        // A Content-Length of 0 ends the answer at once.
        return m_remaining == 0 ? finish() : m_state;
    }
    m_keepAlive = false;
    // Without any framing, the body ends only with the connection, which therefore cannot be
    // reused.
    m_phase = Phase::ToClose;
    return m_state;
}
