/*
 * Exercises HttpClient against LoopbackHttpServer, which records every request with the connection
 * it came on and answers from queued Answers before falling back to its handler. The tests cover
 * connection reuse and replacement, when a dropped request is sent again, body framings, redirect
 * rules, name lookup, time-outs, size limits and calls from several threads. Each test queues its
 * answers before making the calls that consume them.
 */
#include "cloud/HttpClient.h"
#include "cloud/WebServiceError.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ServiceErrorOf.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Answer = LoopbackHttpServer::Answer;
using Request = LoopbackHttpServer::Request;

Answer text(const QByteArray &body)
{
    return {200, "OK", "text/plain", body};
}

Answer raw(const QByteArray &bytes)
{
    // The raw bytes hold the whole answer, status line and headers included.
    return {.raw = bytes};
}

class HttpClientTest : public ::testing::Test
{
protected:
    LoopbackHttpServer server;
    // Two seconds is the time-out for each call unless a test sets another with setTimeout.
    HttpClient client{2s};

    // Paths are given without a leading slash and arrive as "/path", so baseUrl ends with a slash.
    QUrl at(const char *path) const { return QUrl(server.baseUrl() + QLatin1String(path)); }

    HttpResponse get(const char *path) { return client.send({at(path), "GET", {}, {}}); }

    // Targets of every recorded request in arrival order, including requests the server dropped
    // unanswered.
    QList<QByteArray> targets() const
    {
        QList<QByteArray> result;
        for (const Request &request : server.requests())
            result.append(request.target);
        return result;
    }
};

} // namespace

TEST_F(HttpClientTest, OneConnectionCarriesSuccessiveCalls)
{
    server.setHandler([](const Request &request) {
        if (request.method == "POST")
            return text("got " + QByteArray::number(request.body.size()));
        return text(request.target == "/big" ? QByteArray(3 << 20, 'b') : request.target);
    });
    // A HEAD answer announces a length but carries no body; the next answer must follow it.
    server.enqueue(raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"));

    const HttpResponse head = client.send({at("head"), "HEAD", {}, {}});
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    // From here the handler answers: it echoes the target, so "one" comes back as "/one".
    EXPECT_EQ(get("one").body, "/one");
    // 4 MiB goes up and 3 MiB (3 << 20 = 3,145,728 bytes) comes down, both over the same
    // connection.
    const QByteArray upload(4 << 20, 'u');
    EXPECT_EQ(client.send({at("up"), "POST", {}, upload}).body,
              "got " + QByteArray::number(upload.size()));
    EXPECT_EQ(get("big").body.size(), 3 << 20);
    // client.get returns only the body; the query string reaches the server unchanged.
    EXPECT_EQ(client.get(at("two?x=1")), "/two?x=1");

    // Five calls and one connection: each answer ended cleanly, so the connection stayed reusable.
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(targets(), (QList<QByteArray>{"/head", "/one", "/up", "/big", "/two?x=1"}));
}

TEST_F(HttpClientTest, IdleConnectionClosedByTheServerIsReplaced)
{
    // The server closes the connection right after its answer.
    server.enqueue({200, "OK", "text/plain", "first", false, {}, true});
    // This goes to the second request, which needs a new connection because the first was closed.
    server.enqueue(text("second"));
    EXPECT_EQ(get("a").body, "first");
    EXPECT_EQ(get("b").body, "second");
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_EQ(targets(), (QList<QByteArray>{"/a", "/b"}));

    // The server drops the next request on the kept-alive connection without answering, as
    // when its idle time-out strikes just as the request arrives: it goes again on a new one.
    server.enqueue({.silent = true, .close = true});
    server.enqueue(text("third"));
    EXPECT_EQ(get("c").body, "third");
    const QList<Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    // The dropped request is still recorded, on connection 2; its retry is on connection 3.
    EXPECT_EQ(requests[2].connection, 2);
    EXPECT_EQ(requests[3].connection, 3);
    EXPECT_EQ(requests[3].target, "/c");
}

TEST_F(HttpClientTest, DroppedRequestIsResentOnlyOnceAndOnlyFromAReusedConnection)
{
    // A fresh connection that closes without an answer: the server may have acted on the
    // request, so it is not sent again.
    server.enqueue({.silent = true, .close = true});
    EXPECT_FALSE(serviceErrorOf([&] { client.send({at("pay"), "POST", {}, "once"}); }).isEmpty());
    EXPECT_EQ(server.requests().size(), 1);

    // A reused connection that is dropped, then the new one as well: one retry only.
    server.enqueue(text("ok"));
    EXPECT_EQ(get("warm").body, "ok");
    server.enqueue({.silent = true, .close = true});
    server.enqueue({.silent = true, .close = true});
    // Left unasked: after its single retry fails, the client gives up, so "/again" appears twice
    // and no more.
    server.enqueue(text("never asked"));
    EXPECT_FALSE(serviceErrorOf([&] { get("again"); }).isEmpty());
    EXPECT_EQ(targets(), (QList<QByteArray>{"/pay", "/warm", "/again", "/again"}));
}

TEST_F(HttpClientTest, AnswersThatEndTheConnectionAreNotReused)
{
    // The server keeps these connections open: only the client's own choice counts.
    server.enqueue(raw("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok"));
    server.enqueue(raw("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    // The bytes after the two-byte body leave no clean start for a next answer, so this connection
    // is dropped too.
    server.enqueue(raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokSTRAY"));
    server.setHandler([](const Request &request) { return text(request.target); });
    for (const char *path : {"a", "b", "c", "d"})
        get(path);

    const QList<Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    // Request i arrives on connection i + 1: each of the first three answers made the client drop
    // its connection.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(requests[i].connection, i + 1) << requests[i].target.toStdString();
}

TEST_F(HttpClientTest, ChunkedAndUntilCloseBodies)
{
    // The chunk extension and the trailer line are dropped, leaving the body "chunked", and the
    // connection stays open for "d".
    server.enqueue(raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                       "4;ext=1\r\nchun\r\n3\r\nked\r\n0\r\nX-Trailer: t\r\n\r\n"));
    server.enqueue(text("after chunks"));
    // With no length and no chunking the body runs until the close, so "f" must go on a second
    // connection.
    server.enqueue(
        {.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil close", .close = true});
    server.enqueue(text("after close"));

    EXPECT_EQ(get("c").body, "chunked");
    EXPECT_EQ(get("d").body, "after chunks");
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(get("e").body, "until close");
    EXPECT_EQ(get("f").body, "after close");
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(HttpClientTest, GetFollowsRedirectsOtherMethodsDoNot)
{
    // The relative Location resolves against /dir/start, giving /dir/other?x=1; the 307's own body
    // "move" is discarded.
    server.enqueue(raw("HTTP/1.1 302 Found\r\nLocation: other?x=1\r\nContent-Length: 0\r\n\r\n"));
    server.enqueue(raw(
        "HTTP/1.1 307 Temporary Redirect\r\nLocation: /final\r\nContent-Length: 4\r\n\r\nmove"));
    server.enqueue(text("landed"));
    const HttpResponse followed = get("dir/start");
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "landed");
    EXPECT_EQ(targets(), (QList<QByteArray>{"/dir/start", "/dir/other?x=1", "/final"}));

    server.enqueue(raw(
        "HTTP/1.1 307 Temporary Redirect\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n"));
    // A POST is not redirected: the 307 comes back to the caller with its headers, looked up
    // regardless of case.
    const HttpResponse posted = client.send({at("form"), "POST", {}, "data"});
    EXPECT_EQ(posted.status, 307);
    EXPECT_EQ(posted.header("location"), "/elsewhere");
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(HttpClientTest, RedirectLoopEnds)
{
    server.setHandler([](const Request &) {
        return raw("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
    });
    // The bounds only check that redirects stop: more than one request, at most 21. send returns
    // the last 302, while get turns it into a WebServiceError naming the status.
    EXPECT_EQ(get("loop").status, 302);
    EXPECT_GT(server.requests().size(), 1);
    EXPECT_LE(server.requests().size(), 21);
    EXPECT_TRUE(serviceErrorOf([&] { client.get(at("loop")); }).contains(u"302"_s));
}

TEST_F(HttpClientTest, RedirectWithoutLocationIsReturned)
{
    server.setHandler(
        [](const Request &) { return raw("HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n"); });
    // With nothing to follow, the 302 is returned after a single request.
    EXPECT_EQ(get("nowhere").status, 302);
    EXPECT_EQ(server.requests().size(), 1);
}

// A name is looked up (here from the hosts file, without any query on the network) and
// each of its addresses is tried: the server listens on the IPv4 one only.
TEST_F(HttpClientTest, HostNamesAreLookedUp)
{
    QFile hosts(u"/etc/hosts"_s);
    if (!hosts.open(QIODevice::ReadOnly) ||
        !QString::fromLatin1(hosts.readAll())
             .contains(QRegularExpression(u"127\\.0\\.0\\.1\\s+(\\S+\\s+)*localhost\\b"_s)))
        GTEST_SKIP()
            << "localhost is not in the hosts file: looking it up could query a name server";
    server.enqueue(text("named"));
    const QUrl url(u"http://localhost:%1/named"_s.arg(server.port()));
    EXPECT_EQ(client.send({url, "GET", {}, {}}).body, "named");
    EXPECT_EQ(targets(), QList<QByteArray>{"/named"});
}

TEST_F(HttpClientTest, NoConnectionFailsQuickly)
{
    quint16 closedPort = 0;
    {
        // The server is destroyed at the end of this block, leaving a port nothing listens on.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    client.setTimeout(5s);
    // A name longer than 255 characters is refused by the resolver itself, so looking it
    // up sends no query to a name server.
    const QString label(63, u'x');
    // Four 63-character labels, four dots and "invalid" make 263 characters.
    const QString unknownHost = QStringList{label, label, label, label, u"invalid"_s}.join(u'.');
    for (const QUrl &url : {QUrl(u"http://127.0.0.1:%1/"_s.arg(closedPort)),
                            QUrl(u"http://%1/"_s.arg(unknownHost))}) {
        SCOPED_TRACE(url.toString().toStdString());
        ASSERT_TRUE(url.isValid());
        QElapsedTimer clock;
        clock.start();
        const QString message = serviceErrorOf([&] { client.send({url, "GET", {}, {}}); });
        // Well under the 5 s time-out, so neither failure comes from waiting. The message must not
        // call the address invalid, so both URLs got as far as connecting or looking up.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(message.contains(u"Invalid service address"_s)) << message.toStdString();
    }
}

TEST_F(HttpClientTest, SilentServerTimesOutAndItsConnectionIsDropped)
{
    client.setTimeout(300ms);
    // A server that never answers, and one that promises ten body bytes but sends three.
    const Answer stalls[] = {
        {.silent = true},
        raw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"),
    };
    int connection = 0;
    for (const Answer &stall : stalls) {
        server.enqueue(stall);
        server.enqueue(text("awake"));
        QElapsedTimer clock;
        clock.start();
        const QString message = serviceErrorOf([&] { get("slow"); });
        // Bounds around the 300 ms time-out, with room for a slow machine.
        EXPECT_GE(clock.elapsed(), 250);
        EXPECT_LT(clock.elapsed(), 1500);
        EXPECT_TRUE(message.contains(u"within 300 ms"_s)) << message.toStdString();

        EXPECT_EQ(get("next").body, "awake");
        const QList<Request> requests = server.requests();
        // The stalled connection is not reused: the next call runs on a newer one than both the
        // stalled request and the previous round.
        EXPECT_GT(requests.last().connection, requests[requests.size() - 2].connection);
        EXPECT_GT(requests.last().connection, connection);
        connection = requests.last().connection;
    }
}

TEST_F(HttpClientTest, HttpsToAPlainServerFailsWithinTheTimeout)
{
    client.setTimeout(500ms);
    QUrl url = at("secure");
    url.setScheme(u"https"_s);
    QElapsedTimer clock;
    clock.start();
    // The https request reaches a server that speaks plain HTTP; the failure must come close to
    // the time-out instead of hanging.
    EXPECT_FALSE(serviceErrorOf([&] { client.send({url, "GET", {}, {}}); }).isEmpty());
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(HttpClientTest, CallsFromSeveralThreadsGetTheirOwnAnswers)
{
    server.setHandler([](const Request &request) { return text("for " + request.target); });
    // 4 threads × 10 calls give 40 distinct paths; each body must name its own path, so any
    // crossed answer lowers correct.
    constexpr int threads = 4;
    constexpr int calls = 10;
    std::atomic<int> correct{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < calls; ++i) {
                const QByteArray path = "/t" + QByteArray::number(t) + "/" + QByteArray::number(i);
                try {
                    // path.mid(1) drops the leading slash because baseUrl already ends with one.
                    if (client.get(QUrl(server.baseUrl() + QString::fromLatin1(path.mid(1)))) ==
                        "for " + path)
                        ++correct;
                } catch (const WebServiceError &) {
                }
            }
        });
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(correct.load(), threads * calls);
    // Idle connections are shared: no more are opened than calls ever ran at once.
    EXPECT_LE(server.connectionCount(), threads);
}

TEST_F(HttpClientTest, ConnectionsToOneServerStayWithinTheLimit)
{
    // A slow server: callers beyond the limit must wait for a free connection instead of
    // opening more.
    server.setHandler([](const Request &request) {
        // The 3 ms delay keeps connections busy long enough for callers to overlap.
        std::this_thread::sleep_for(3ms);
        return text("for " + request.target);
    });
    // Twice as many threads as connections allowed, 3 calls each.
    constexpr int threads = 2 * HttpClient::maxConnectionsPerServer;
    std::atomic<int> correct{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) {
                const QByteArray path = "/t" + QByteArray::number(t) + "/" + QByteArray::number(i);
                try {
                    if (client.get(QUrl(server.baseUrl() + QString::fromLatin1(path.mid(1)))) ==
                        "for " + path)
                        ++correct;
                } catch (const WebServiceError &) {
                }
            }
        });
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(correct.load(), threads * 3);
    // No more than the limit were ever opened, though twice as many callers ran at once.
    EXPECT_LE(server.connectionCount(), HttpClient::maxConnectionsPerServer);
}

// Broken or hostile services: an answer beyond the size limit (declared, chunked or
// running to the close), and one cut off mid-answer. Each call ends with WebServiceError
// well within its time-out, and the oversized body is never held whole.
TEST_F(HttpClientTest, OversizedAndCutOffAnswersFail)
{
    client.setTimeout(1500ms);
    // One byte past the limit, in decimal for Content-Length and in hex for a chunk size.
    const QByteArray tooLarge = QByteArray::number(HttpResponseReader::maxBodyBytes + 1);
    const QByteArray tooLargeHex = QByteArray::number(HttpResponseReader::maxBodyBytes + 1, 16);
    const struct
    {
        const char *name;
        Answer answer;
        const char *error;
    } cases[] = {
        {"200 MB declared", raw("HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\nabc"),
         "too large"},
        {"just over the limit declared",
         raw("HTTP/1.1 200 OK\r\nContent-Length: " + tooLarge + "\r\n\r\nabc"), "too large"},
        {"one chunk over the limit",
         raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + tooLargeHex + "\r\nab"),
         "too large"},
        {"until the close, over the limit",
         {.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                 QByteArray(HttpResponseReader::maxBodyBytes + 1, 'x'),
          .close = true},
         "too large"},
        {"closed mid-answer",
         {.raw = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", .close = true},
         ""},
    };
    for (const auto &c : cases) {
        server.enqueue(c.answer);
        QElapsedTimer clock;
        clock.start();
        const QString message = serviceErrorOf([&] { get("big"); });
        // Under the 1.5 s time-out, and the message must not say "within", so no case ends by
        // waiting; the empty error text of the cut-off case matches any message.
        EXPECT_LT(clock.elapsed(), 1400) << c.name;
        EXPECT_FALSE(message.contains(u"within"_s)) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.error)))
            << c.name << ": " << message.toStdString();
    }
}

// A service that sends its answer one byte at a time, slower than any time-out allows.
TEST_F(HttpClientTest, TrickledAnswerEndsAtTheTimeOut)
{
    std::atomic<bool> stop{false};
    // The listener binds port 0 so the system picks a free port, which getsockname reads back.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    std::thread trickle([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        const QByteArray answer =
            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(1000, 'x');
        // 41 header bytes plus 1000 body bytes at 20 ms each would take about 21 s; stop ends the
        // loop once the client has given up.
        for (qsizetype i = 0; i < answer.size() && !stop; ++i) {
            ::send(connection, answer.constData() + i, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(20ms);
        }
        ::close(connection);
    });

    // Each byte arrives well inside 400 ms, so only a limit on the whole call, not one on each
    // read, can end it.
    client.setTimeout(400ms);
    QElapsedTimer clock;
    clock.start();
    const QUrl url(u"http://127.0.0.1:%1/slow"_s.arg(ntohs(address.sin_port)));
    const QString message = serviceErrorOf([&] { client.send({url, "GET", {}, {}}); });
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_TRUE(message.contains(u"within 400 ms"_s)) << message.toStdString();
    stop = true;
    trickle.join();
    ::close(listener);
}
