/*
 * Tests HttpResponseReader, which is fed bytes as they come off a connection and reports NeedMore,
 * Done or Invalid. Also tests encodeHttpRequest, which turns an HttpRequest into the bytes sent.
 * Every reader case runs whole, in small fixed pieces and in seeded random pieces, so any result
 * that depends on where reads split fails. finishAtClose tells the reader that the peer closed:
 * that settles bodies running to the close and turns an unfinished answer into Invalid. Encoder
 * tests parse the head back into lines to check the request line, headers and body, and check
 * which requests it refuses.
 */
#include "cloud/HttpMessage.h"
#include "cloud/WebServiceError.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

// Lets gtest print a State by name; it indexes by the enum's value, so the names follow the enum's
// order.
static void PrintTo(HttpResponseReader::State state, std::ostream *out)
{
    constexpr const char *names[] = {"NeedMore", "Done", "Invalid"};
    *out << names[int(state)];
}

namespace {

using State = HttpResponseReader::State;

// The ways the bytes of one answer may arrive from a connection.
enum class Arrival { Whole, ByteByByte, RandomPieces };

const char *toString(Arrival arrival)
{
    switch (arrival) {
    case Arrival::Whole:
        return "whole";
    case Arrival::ByteByByte:
        return "byte by byte";
    case Arrival::RandomPieces:
        return "random pieces";
    }
    return "";
}

QList<QByteArray> pieces(const QByteArray &bytes, Arrival arrival, unsigned seed)
{
    QList<QByteArray> result;
    if (arrival == Arrival::Whole) {
        result.append(bytes);
        return result;
    }
    // A fixed seed makes each random split repeat from run to run.
    std::mt19937 random(seed);
    // Large answers go in small pieces: one byte at a time would only slow the test.
    const qsizetype largest = arrival == Arrival::ByteByByte
                                  ? (bytes.size() > 4096 ? 997 : 1)
                                  : std::max<qsizetype>(1, bytes.size() / 3);
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype size = arrival == Arrival::ByteByByte
                                   ? largest
                                   : std::uniform_int_distribution<qsizetype>(1, largest)(random);
        result.append(bytes.mid(at, size));
        at += size;
    }
    return result;
}

// state, status and body are the expected results; keepAlive says whether the connection may carry
// another request; head marks an answer to a HEAD request, which carries no body.
struct ReaderCase
{
    const char *name;
    QByteArray bytes;
    bool closeAfter = false; // the peer closes the connection after these bytes
    State state = State::Done;
    int status = 200;
    QByteArray body;
    bool keepAlive = true;
    bool head = false;
};

// 70000 bytes in a single header field for the "header too large" case.
const QByteArray big(70000, 'a');

// Fields in order: name, bytes, closeAfter, state, status, body, keepAlive, head. Cases before the
// blank line end Done; those after it end Invalid, all with keepAlive false. Stray bytes after a
// complete answer still give Done but forbid reuse.
const ReaderCase readerCases[] = {
    {"length body",
     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n\r\nhello world", false,
     State::Done, 200, "hello world", true},
    {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, State::Done, 200, "",
     true},
    {"same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\nok",
     false, State::Done, 200, "ok", true},
    {"reason phrase empty", "HTTP/1.1 200 \r\nContent-Length: 2\r\n\r\nok", false, State::Done, 200,
     "ok", true},
    {"chunked with extensions and trailers",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;name=\"v\"\r\nhello\r\n"
     "A ; x=1\r\n, chunked!\r\n0\r\nX-Checksum: 1\r\nX-More: 2\r\n\r\n",
     false, State::Done, 200, "hello, chunked!", true},
    {"chunked after other codings",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity, Chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", false,
     State::Done, 200, "ok", true},
    {"body until close", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the end", true,
     State::Done, 200, "until the end", false},
    {"unknown coding runs to close",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n\x1f\x8b raw", true, State::Done, 200,
     "\x1f\x8b raw", false},
    {"204 has no body", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Done, 204, "", true},
    {"304 ignores its length", "HTTP/1.1 304 Not Modified\r\nContent-Length: 50\r\n\r\n", false,
     State::Done, 304, "", true},
    {"HEAD answer has no body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", false, State::Done,
     200, "", true, true},
    {"HEAD answer that says chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
     false, State::Done, 200, "", true, true},
    {"100 Continue before the answer",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false,
     State::Done, 201, "ok", true},
    {"HTTP/1.0 closes by default", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
     State::Done, 200, "ok", false},
    {"HTTP/1.0 with keep-alive",
     "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nok", false, State::Done,
     200, "ok", true},
    {"Connection: close", "HTTP/1.1 200 OK\r\nConnection: TE, Close\r\nContent-Length: 2\r\n\r\nok",
     false, State::Done, 200, "ok", false},
    {"stray bytes after the answer",
     "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n", false, State::Done, 200,
     "ok", false},
    {"stray bytes after chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\nx",
     false, State::Done, 200, "", false},

    {"not HTTP", "SSH-2.0-Server\r\n\r\n", false, State::Invalid, 0, "", false},
    {"HTTP/2 status line", "HTTP/2 200\r\n\r\n", false, State::Invalid, 0, "", false},
    {"status not a number", "HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n", false, State::Invalid,
     0, "", false},
    {"switching protocols", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n", false,
     State::Invalid, 0, "", false},
    {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nok", false,
     State::Invalid, 0, "", false},
    {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nok", false, State::Invalid, 0,
     "", false},
    {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nokk",
     false, State::Invalid, 0, "", false},
    {"length over the limit", "HTTP/1.1 200 OK\r\nContent-Length: 300000000\r\n\r\n", false,
     State::Invalid, 0, "", false},
    {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nok\r\n0\r\n\r\n",
     false, State::Invalid, 0, "", false},
    {"empty chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n", false,
     State::Invalid, 0, "", false},
    {"chunk over the limit", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n",
     false, State::Invalid, 0, "", false},
    {"chunk longer than its size",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n0\r\n\r\n", false,
     State::Invalid, 0, "", false},
    {"header too large", "HTTP/1.1 200 OK\r\nX-Big: " + big, false, State::Invalid, 0, "", false},
    {"cut short in the head", "HTTP/1.1 200 OK\r\nContent-Le", true, State::Invalid, 0, "", false},
    {"cut short in the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true,
     State::Invalid, 0, "", false},
    {"cut short in a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhe", true,
     State::Invalid, 0, "", false},
    {"cut short before the trailer ends",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n", true, State::Invalid,
     0, "", false},
    {"cut short after 100 Continue", "HTTP/1.1 100 Continue\r\n\r\n", true, State::Invalid, 0, "",
     false},
};

} // namespace

TEST(HttpResponseReader, SameResultHoweverTheBytesArrive)
{
    for (const ReaderCase &c : readerCases) {
        for (const Arrival arrival : {Arrival::Whole, Arrival::ByteByByte, Arrival::RandomPieces}) {
            // Random pieces run with three seeds and the other arrivals once, so each case is read
            // five ways.
            for (unsigned seed = 0; seed < (arrival == Arrival::RandomPieces ? 3u : 1u); ++seed) {
                SCOPED_TRACE(std::string(c.name) + ", " + toString(arrival) + ", seed " +
                             std::to_string(seed));
                HttpResponseReader reader(c.head);
                for (const QByteArray &piece : pieces(c.bytes, arrival, seed))
                    reader.feed(piece);
                // Only cases whose result depends on the close are told about it; the rest must
                // settle on their bytes alone.
                if (c.closeAfter)
                    reader.finishAtClose();
                ASSERT_EQ(reader.state(), c.state) << reader.error().toStdString();
                EXPECT_EQ(reader.keepAlive(), c.keepAlive);
                // Every case feeds at least one byte, so all must report having received
                // something.
                EXPECT_TRUE(reader.receivedAnything());
                if (c.state == State::Invalid) {
                    EXPECT_FALSE(reader.error().isEmpty());
                    continue;
                }
                EXPECT_EQ(reader.response().status, c.status);
                EXPECT_EQ(reader.response().body, c.body);
            }
        }
    }
}

TEST(HttpResponseReader, HeadersAndReasonOfTheFinalAnswer)
{
    HttpResponseReader reader;
    // The 103 interim answer is skipped entirely: its Link header does not appear on the final
    // 404.
    reader.feed(
        "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"
        "HTTP/1.1 404 Not Found Here\r\nContent-Type: text/plain\r\nX-Two: 1\r\nx-two: 2\r\n"
        "Content-Length: 0\r\n\r\n");
    ASSERT_EQ(reader.state(), State::Done);
    const HttpResponse &response = reader.response();
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.reason, "Not Found Here");
    EXPECT_EQ(response.header("CONTENT-TYPE"), "text/plain");
    // A repeated header yields its first value, and the lookup ignores case.
    EXPECT_EQ(response.header("x-two"), "1");
    EXPECT_TRUE(response.header("link").isEmpty());
}

TEST(HttpResponseReader, CloseBeforeAnyByteIsNoAnswer)
{
    HttpResponseReader reader;
    EXPECT_EQ(reader.feed({}), State::NeedMore);
    // A close with no byte received fails with its own message, and receivedAnything stays false,
    // unlike the cut-short cases above.
    EXPECT_EQ(reader.finishAtClose(), State::Invalid);
    EXPECT_FALSE(reader.receivedAnything());
    EXPECT_TRUE(reader.error().contains(u"without an answer"_s)) << reader.error().toStdString();
}

TEST(HttpResponseReader, StatusLineWithoutReasonPhrase)
{
    // Both a bodiless 204 and a 200 with a length must complete with nothing after the status
    // code.
    for (const QByteArray &bytes : {QByteArray("HTTP/1.1 204\r\n\r\n"),
                                    QByteArray("HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok")}) {
        HttpResponseReader reader;
        EXPECT_EQ(reader.feed(bytes), State::Done) << bytes.toStdString();
    }
}

TEST(HttpResponseReader, HeaderLimitDoesNotDependOnHowTheBytesArrive)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nX-Fill: ";
    // The padding puts the blank line's first CR at offset maxHeaderBytes - 1, so the head runs
    // three bytes past the limit.
    head += QByteArray(HttpResponseReader::maxHeaderBytes - 1 - head.size(), 'f');
    head += "\r\n\r\n";
    ASSERT_EQ(head.indexOf("\r\n\r\n"), HttpResponseReader::maxHeaderBytes - 1);

    HttpResponseReader whole;
    whole.feed(head);
    HttpResponseReader split;
    // The first piece ends with the last header's CRLF, one byte over the limit and still without
    // the blank line; the test requires only that both readers agree.
    split.feed(head.left(HttpResponseReader::maxHeaderBytes + 1));
    split.feed(head.mid(HttpResponseReader::maxHeaderBytes + 1));
    EXPECT_EQ(whole.state(), split.state());
}

namespace {

struct Encoded
{
    QByteArray requestLine;
    QList<QByteArray> headers; // "Name: value"
    QByteArray body;

    // Matches lines beginning with exactly "name: ", so the match is case-sensitive and can check
    // the spelling the encoder chose.
    QList<QByteArray> named(QByteArrayView name) const
    {
        QList<QByteArray> values;
        for (const QByteArray &line : headers)
            if (line.startsWith(name.toByteArray() + ": "))
                values.append(line.mid(name.size() + 2));
        return values;
    }
};

Encoded encode(const HttpRequest &request)
{
    const QByteArray bytes = encodeHttpRequest(request);
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    EXPECT_GT(headEnd, 0);
    const QByteArray head = bytes.left(headEnd);
    // Every line feed in the head must belong to a CRLF.
    EXPECT_EQ(head.count('\n'), head.count("\r\n")) << "bare line feed in " << head.toStdString();
    QList<QByteArray> lines = head.split('\n');
    // trimmed() drops the CR left behind by splitting at LF.
    for (QByteArray &line : lines)
        line = line.trimmed();
    Encoded encoded;
    encoded.requestLine = lines.takeFirst();
    encoded.headers = lines;
    // The body is whatever follows the first blank line, kept as is even if it holds CRLFs itself.
    encoded.body = bytes.mid(headEnd + 4);
    return encoded;
}

} // namespace

TEST(HttpRequestEncoder, TargetAndHostForEachAddress)
{
    const struct
    {
        QString url;
        QByteArray requestLine;
        QByteArray host;
    } cases[] = {
        {u"http://example.test/a/b"_s, "GET /a/b HTTP/1.1", "example.test"},
        {u"http://example.test"_s, "GET / HTTP/1.1", "example.test"},
        {u"http://example.test?x=1"_s, "GET /?x=1 HTTP/1.1", "example.test"},
        {u"http://EXAMPLE.test:8080/p#fragment"_s, "GET /p HTTP/1.1", "example.test:8080"},
        {u"http://example.test:80/p"_s, "GET /p HTTP/1.1", "example.test"},
        {u"https://example.test:443/p"_s, "GET /p HTTP/1.1", "example.test"},
        {u"https://example.test:80/p"_s, "GET /p HTTP/1.1", "example.test:80"},
        {u"http://[::1]:8080/v6"_s, "GET /v6 HTTP/1.1", "[::1]:8080"},
        {u"http://[fe80::1]/"_s, "GET / HTTP/1.1", "[fe80::1]"},
        {u"http://b\u00fccher.example/"_s, "GET / HTTP/1.1", "xn--bcher-kva.example"},
        {u"http://example.test/a b/\u00fc?q=x y&r=\u00e4"_s,
         "GET /a%20b/%C3%BC?q=x%20y&r=%C3%A4 HTTP/1.1", "example.test"},
        {u"http://example.test/a%2Fb?c=%26"_s, "GET /a%2Fb?c=%26 HTTP/1.1", "example.test"},
    };
    // Default ports (80 for http, 443 for https) leave Host bare, and any other port is kept. The
    // fragment is dropped and the host lowercased. IPv6 hosts stay in brackets, and a non-ASCII
    // name goes in its ACE form. Spaces and non-ASCII path or query characters go as UTF-8 percent
    // escapes, while escapes already present, such as %2F, stay as given.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const Encoded encoded = encode({QUrl(c.url), "GET", {}, {}});
        EXPECT_EQ(encoded.requestLine, c.requestLine);
        EXPECT_EQ(encoded.named("Host"), QList<QByteArray>{c.host});
        // A GET without a body sends no Content-Length.
        EXPECT_TRUE(encoded.named("Content-Length").isEmpty());
    }
}

TEST(HttpRequestEncoder, ContentLengthAndBody)
{
    const QUrl url(u"http://example.test/s"_s);
    // POST and PUT announce a length even when the body is empty.
    const Encoded emptyPost = encode({url, "POST", {}, {}});
    EXPECT_EQ(emptyPost.requestLine, "POST /s HTTP/1.1");
    EXPECT_EQ(emptyPost.named("Content-Length"), QList<QByteArray>{"0"});
    EXPECT_TRUE(emptyPost.body.isEmpty());

    EXPECT_EQ(encode({url, "PUT", {}, {}}).named("Content-Length"), QList<QByteArray>{"0"});

    // 3 + 4 + 1 + 4 = 12 bytes, with a blank line and a NUL inside, sent unchanged after the head.
    const QByteArray body("<a>\r\n\r\n\0</a>", 12);
    const Encoded post = encode({url, "POST", {{"Content-Type", "text/xml"}}, body});
    EXPECT_EQ(post.named("Content-Length"), QList<QByteArray>{"12"});
    EXPECT_EQ(post.named("Content-Type"), QList<QByteArray>{"text/xml"});
    EXPECT_EQ(encodeHttpRequest({url, "POST", {}, body}).right(12), body);
}

TEST(HttpRequestEncoder, UserAgentAddedUnlessTheCallerSetsOne)
{
    const QUrl url(u"http://example.test/"_s);
    const QList<QByteArray> own = encode({url, "GET", {}, {}}).named("User-Agent");
    ASSERT_EQ(own.size(), 1);
    // With no caller header, the encoder adds exactly one User-Agent of its own.
    EXPECT_TRUE(own.first().startsWith("kivo-config/"));

    const Encoded encoded = encode({url, "GET", {{"X-First", "1"}, {"user-agent", "probe/2"}}, {}});
    // A caller's header in any case replaces the default, keeps the caller's spelling and stays
    // right after the header before it.
    EXPECT_TRUE(encoded.named("User-Agent").isEmpty());
    EXPECT_EQ(encoded.named("user-agent"), QList<QByteArray>{"probe/2"});
    EXPECT_EQ(encoded.headers.indexOf("X-First: 1") + 1,
              encoded.headers.indexOf("user-agent: probe/2"));
}

TEST(HttpRequestEncoder, RefusesWhatWouldBreakTheMessageApart)
{
    const QUrl url(u"http://example.test/"_s);
    // Each case either puts a line break, NUL, space or empty name where it could split the head,
    // or names Host, Content-Length, Transfer-Encoding or Connection in any case.
    const struct
    {
        const char *name;
        HttpRequest request;
    } cases[] = {
        {"line break in a name", {url, "GET", {{"X-A\r\nX-Injected", "1"}}, {}}},
        {"line break in a value", {url, "GET", {{"X-A", "1\r\nX-Injected: 2"}}, {}}},
        {"bare LF in a value", {url, "GET", {{"X-A", "1\nX-Injected: 2"}}, {}}},
        {"NUL in a value", {url, "GET", {{"X-A", QByteArray("a\0b", 3)}}, {}}},
        {"empty name", {url, "GET", {{"", "1"}}, {}}},
        {"space in a name", {url, "GET", {{"X A", "1"}}, {}}},
        {"Host", {url, "GET", {{"Host", "elsewhere.test"}}, {}}},
        {"Content-Length", {url, "POST", {{"content-length", "5"}}, "abc"}},
        {"Transfer-Encoding", {url, "POST", {{"Transfer-Encoding", "chunked"}}, "abc"}},
        {"Connection", {url, "GET", {{"CONNECTION", "close"}}, {}}},
        {"method with a space", {url, "GET / HTTP/1.1\r\nX:", {}, {}}},
        {"empty method", {url, "", {}, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(encodeHttpRequest(c.request), WebServiceError);
    }
}
