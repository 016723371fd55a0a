#include "lan/Main_Form.h"

#include "tests/support/EventLoopWaits.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LoopbackEndpoints.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

const QString Loopback = u"127.0.0.1"_s;

// A central on loopback: its UDP socket receives what the link sends to the centrals'
// port; it can open TCP connections to the link's server.
struct FakeCentral
{
    QUdpSocket udp;

    FakeCentral() { udp.bind(QHostAddress::LocalHost, 0); }

    QList<QByteArray> receive(int count)
    {
        QList<QByteArray> datagrams;
        waitUntil([&] {
            while (udp.hasPendingDatagrams()) {
                QByteArray d(int(udp.pendingDatagramSize()), '\0');
                udp.readDatagram(d.data(), d.size());
                datagrams.append(d);
            }
            return datagrams.size() >= count;
        });
        return datagrams;
    }
};

QByteArray readAvailable(QTcpSocket &socket, qsizetype atLeast)
{
    QByteArray data;
    waitUntil([&] {
        data += socket.readAll();
        return data.size() >= atLeast;
    });
    return data;
}

struct RecordingHost : TcpConnectionHost
{
    bool startWorker = false;
    QStringList connects;
    QStringList disconnects;
    bool onMainThread = true;
    // Runs on the main thread while the connection's thread waits for the answer.
    std::function<void()> onConnect;

    ConnectResult IdTCPServerConnect(const QString &peerIp) override
    {
        onMainThread &= QThread::currentThread() == qApp->thread();
        connects.append(peerIp);
        if (onConnect)
            onConnect();
        return {startWorker, {}};
    }
    void IdTCPServerDisconnect(const QString &peerIp) override
    {
        onMainThread &= QThread::currentThread() == qApp->thread();
        disconnects.append(peerIp);
    }
};

} // namespace

TEST(MainKivo, SendsDatagramsToTheCentralsPort)
{
    FakeCentral central;
    RecordingUserInteraction ui;
    const QDateTime saturday(QDate(2024, 3, 16), QTime(10, 0, 0));
    const FixedClock clock(saturday);
    TMainKivo kivo(loopbackEndpoints(central.udp.localPort()), ui, clock);

    kivo.DirectUDPIPMessage(u"MVXMOTOR MAC%3 "_s, u"  "_s); // blank address: nothing
    kivo.DirectUDPIPMessage(u"MVXMOTOR MAC%3 "_s, Loopback);
    kivo.FindUDPMessage();
    kivo.BroadcastUDPMessage(u"getting boxes"_s);
    EXPECT_EQ(kivo.DoSend(QByteArray("\x0B\x52\x01\x02\x00\x99", 6), 5, Loopback), 5);
    kivo.DirectUDPSetTime(Loopback);

    const QList<QByteArray> got = central.receive(5);
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(got[0], QByteArray("MVXMOTOR MAC%3 "));
    EXPECT_EQ(got[1], QByteArray("\x0B\x00\xFF", 3));
    EXPECT_EQ(got[2], QByteArray("getting boxes"));
    EXPECT_EQ(got[3], QByteArray("\x0B\x52\x01\x02\x00", 5));
    EXPECT_EQ(got[4].size(), 11);
    EXPECT_EQ(got[4].at(6), 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(MainKivo, SendErrorIsShownAndTheCallerGoesOn)
{
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);
    kivo.DirectUDPMessage(u"not an address"_s, u"REGISTER DEVICE"_s);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"Send Modulos "_s));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

QStringList *g_warnings = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(text);
}

// The warnings that `run` logs.
QStringList warningsOf(const std::function<void()> &run)
{
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    run();
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    return warnings;
}

// A trace line that cannot be sent is logged, never shown; the other sends keep their
// box. The socket refuses a datagram to port 0 at once, so nothing leaves the machine.
TEST(MainKivo, FailedTraceLineIsLoggedNotShown)
{
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(0), ui, kSystemClock);
    const QStringList warnings = warningsOf([&] { kivo.BroadcastUDPMessage(u"getting boxes"_s); });
    EXPECT_TRUE(ui.messages.isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(u"getting boxes"_s));

    kivo.FindUDPMessage();
    kivo.DirectUDPMessage(Loopback, u"REGISTER DEVICE"_s);
    ASSERT_EQ(ui.messages.size(), 2);
    for (const RecordingUserInteraction::Message &m : ui.messages)
        EXPECT_TRUE(m.text.startsWith(u"Send Modulos "_s));
}

TEST(MainKivo, ListenerHandsDatagramsToTheMainThreadInOrder)
{
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);
    ASSERT_TRUE(kivo.listenerOpen()) << kivo.listenerError().toStdString();

    QStringList texts;
    QList<QByteArray> macs;
    bool onMainThread = true;
    QObject::connect(&kivo, &TMainKivo::textReceived, [&](const QString &ip, const QString &t) {
        onMainThread &= QThread::currentThread() == qApp->thread();
        EXPECT_EQ(ip, Loopback);
        texts.append(t);
    });

    QUdpSocket central;
    for (const QByteArray &d :
         {QByteArray("REGISTER MVX OK"), QByteArray(1000, 'x'), QByteArray("getting boxes")})
        central.writeDatagram(d, QHostAddress::LocalHost, kivo.listenerPort());

    ASSERT_TRUE(waitUntil([&] { return texts.size() == 3; }));
    EXPECT_EQ(texts[0], u"REGISTER MVX OK"_s);
    EXPECT_EQ(texts[1].size(), 900);
    EXPECT_EQ(texts[2], u"getting boxes"_s);
    EXPECT_TRUE(onMainThread);
}

TEST(MainKivo, DispatchReachesEachReceiver)
{
    struct StoreReceiver : IrStoreAnswerReceiver
    {
        QList<int> results;
        void receiveIrStoreAnswer(int result) override { results.append(result); }
    } store;
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);

    int verdicts = 0;
    int acks = 0;
    int texts = 0;
    QObject::connect(&kivo, &TMainKivo::firmwareAnswerReceived, [&] { ++verdicts; });
    QObject::connect(&kivo, &TMainKivo::firmwareAcknowledgementReceived, [&] { ++acks; });
    QObject::connect(&kivo, &TMainKivo::textReceived, [&] { ++texts; });

    kivo.UDPServerUDPRead(QByteArray("\x0B\x00\x85\x01", 4), Loopback); // nobody waits
    kivo.formChamou = &store;
    kivo.UDPServerUDPRead(QByteArray("\x0B\x00\x85\x03", 4), Loopback);
    kivo.UDPServerUDPRead(QByteArray("\x96\x03\x00\x00", 4), Loopback);
    kivo.UDPServerUDPRead(QByteArray("\x0F\x01\x02\x00\x00", 5), Loopback);

    EXPECT_EQ(store.results, QList<int>{3});
    EXPECT_EQ(verdicts, 1);
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(texts, 2); // the verdict and the acknowledgement also read as text
}

TEST(MainKivo, TcpMessageGoesToEveryConnectionOfThePeer)
{
    RecordingUserInteraction ui;
    RecordingHost host;
    host.startWorker = true; // keep "EXITCONFIG" off the wire
    TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);
    kivo.setConnectionHost(&host);
    ASSERT_TRUE(kivo.startTcpServer()) << kivo.tcpServerError().toStdString();

    QTcpSocket first;
    QTcpSocket second;
    first.connectToHost(QHostAddress::LocalHost, kivo.tcpServerPort());
    second.connectToHost(QHostAddress::LocalHost, kivo.tcpServerPort());
    ASSERT_TRUE(waitUntil([&] { return host.connects.size() == 2; }));

    kivo.DirectTCPMessage(u"127.0.0.2"_s, u"DELETE OUTPUTCONFIG"_s); // another central
    kivo.DirectTCPMessage(Loopback, u" SAVECONFIG2FLASH "_s);
    kivo.DirectTCPBufferMessage(Loopback, QByteArray("RFRX TABLE: \x01\x02", 14));
    const QByteArray expected = QByteArray("SAVECONFIG2FLASH\0\r\nRFRX TABLE: \x01\x02", 33);
    EXPECT_EQ(readAvailable(first, expected.size()), expected);
    EXPECT_EQ(readAvailable(second, expected.size()), expected);

    first.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return host.disconnects.size() == 1; }));
    EXPECT_EQ(host.disconnects[0], Loopback);
    EXPECT_TRUE(host.onMainThread);
}

TEST(MainKivo, ConnectionWithNothingToReceiveIsToldExitConfig)
{
    RecordingUserInteraction ui;
    RecordingHost host; // knows no worker for this peer
    TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);
    kivo.setConnectionHost(&host);
    ASSERT_TRUE(kivo.startTcpServer());

    QTcpSocket unknown;
    unknown.connectToHost(QHostAddress::LocalHost, kivo.tcpServerPort());
    EXPECT_EQ(readAvailable(unknown, 13), QByteArray("EXITCONFIG\0\r\n", 13));
    EXPECT_EQ(host.connects, QStringList{Loopback});
}

TEST(MainKivo, ShutsDownWithConnectionsStillOpen)
{
    RecordingUserInteraction ui;
    QTcpSocket central;
    {
        TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);
        ASSERT_TRUE(kivo.startTcpServer());
        central.connectToHost(QHostAddress::LocalHost, kivo.tcpServerPort());
        ASSERT_TRUE(central.waitForConnected(3000));
        // The connection thread now waits for the main thread, which is busy here.
        QThread::msleep(50);
    }
    SUCCEED();
}

namespace {

int g_droppedAnswers = 0;

void countDroppedAnswers(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(u"discovery answer dropped"_s))
        ++g_droppedAnswers;
}

QByteArray centralAnswer(int n)
{
    QByteArray b(43, '\0');
    b[0] = char(0x6F);
    b[7] = char(n);
    b.replace(8, 6, "Sala " + QByteArray::number(n % 10));
    b.replace(34, 4, "V1.5");
    return b;
}

} // namespace

// Random datagrams of every size pour in between the answers of real centrals: each real
// answer still comes through, and a stray datagram shaped like an answer (43 bytes, first
// byte 6F) but holding control characters never becomes a central.
TEST(MainKivo, JunkFloodLeavesRealAnswersAndMakesNoCentral)
{
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(9), ui, kSystemClock);
    ASSERT_TRUE(kivo.listenerOpen()) << kivo.listenerError().toStdString();
    QStringList macs;
    QObject::connect(&kivo, &TMainKivo::centralAnswered,
                     [&](const QString &mac) { macs.append(mac); });
    g_droppedAnswers = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countDroppedAnswers);

    std::mt19937 random(26);
    QUdpSocket peer;
    constexpr int Bursts = 30;
    constexpr int PerBurst = 60; // well inside the socket's receive buffer
    int lookalikes = 0;
    QStringList expected;
    for (int burst = 0; burst < Bursts; ++burst) {
        for (int i = 0; i < PerBurst; ++i) {
            const bool lookalike = i % 6 == 0;
            QByteArray junk(lookalike ? 43 : int(random() % 1000) + 1, '\0');
            for (char &c : junk)
                c = char(random());
            if (lookalike) {
                junk[0] = char(0x6F);
                junk[1] = 0;
                junk[20] = char(0x01);
                ++lookalikes;
            }
            peer.writeDatagram(junk, QHostAddress::LocalHost, kivo.listenerPort());
        }
        peer.writeDatagram(centralAnswer(burst), QHostAddress::LocalHost, kivo.listenerPort());
        expected.append(u"00-00-00-00-00-%1"_s.arg(burst, 2, 16, QChar(u'0')).toUpper());
        ASSERT_TRUE(waitUntil([&] { return macs.size() == burst + 1; }, 10000))
            << "answer " << burst << " lost; got " << macs.join(u' ').toStdString();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(macs, expected);
    EXPECT_EQ(g_droppedAnswers, lookalikes);
}

// A central whose connection fails under a write: one that opens it and then reads
// nothing (the write gives up after the time-out) and one that resets it. Either way the
// connection is closed (its thread ends and the host hears of it), the failure goes to
// the log once with its own reason and no box is shown; later writes return at once.
TEST(MainKivo, FailedTcpWriteIsLoggedOnceWithItsReason)
{
    const struct
    {
        const char *central;
        bool resets;
        QString reason;
    } cases[] = {
        {"reads nothing", false, u"it took no data for 200 ms"_s},
        {"resets the connection", true, u"Connection reset by peer"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.central);
        RecordingUserInteraction ui;
        RecordingHost host;
        host.startWorker = true;
        LanEndpoints endpoints = loopbackEndpoints(9);
        endpoints.tcpWriteTimeoutMs = 200;
        TMainKivo kivo(endpoints, ui, kSystemClock);
        kivo.setConnectionHost(&host);
        ASSERT_TRUE(kivo.startTcpServer());

        int central = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(central, 0);
        const int small = 4096;
        ::setsockopt(central, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(kivo.tcpServerPort());
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QStringList warnings;
        if (c.resets) {
            // Reset while the connection's thread waits for the host, so that a write, not
            // that thread's read, meets the reset first.
            host.onConnect = [&] {
                const linger resetOnClose{1, 0};
                ::setsockopt(central, SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
                ::close(central);
                central = -1;
                warnings = warningsOf([&] {
                    for (int i = 0; i < 50; ++i) {
                        kivo.DirectTCPMessage(Loopback, u"DELETE OUTPUTCONFIG"_s);
                        QThread::msleep(2);
                    }
                });
            };
        }
        ASSERT_EQ(::connect(central, reinterpret_cast<sockaddr *>(&server), sizeof server), 0);
        ASSERT_TRUE(waitUntil([&] { return host.connects.size() == 1; }));

        if (!c.resets) {
            QElapsedTimer elapsed;
            elapsed.start();
            warnings = warningsOf([&] {
                kivo.DirectTCPBufferMessage(Loopback, QByteArray(64 * 1024 * 1024, 'x'));
                kivo.DirectTCPMessage(Loopback, u"SAVECONFIG2FLASH"_s);
            });
            EXPECT_LT(elapsed.elapsed(), 2000);
        }

        EXPECT_TRUE(waitUntil([&] { return host.disconnects.size() == 1; }));
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(Loopback)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(c.reason)) << warnings[0].toStdString();
        EXPECT_TRUE(ui.messages.isEmpty());
        if (central >= 0)
            ::close(central);
    }
}

// The program hears its own broadcasts: a trace line that repeats a central's answer
// would be taken for that answer again (and traced again, for ever). Such lines are
// logged instead; ordinary ones go out.
TEST(MainKivo, TraceLinesThatReadAsAnswersAreNotSent)
{
    FakeCentral central;
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(central.udp.localPort()), ui, kSystemClock);
    const QStringList answers = {u"DELETE ALL IR OK"_s, u"x DELETE ALL IR failed"_s,
                                 u"CAPTURE IR ERROR"_s, u"REGISTER MVX OK"_s,
                                 u"REGISTERED: MAC%3,V%1,ID%2"_s,
                                 // 43 bytes from "o" (0x6F) read as a discovery answer
                                 u"o12345678 name of a trace line     V1.0   x"_s};
    for (const QString &answer : answers) {
        const QStringList warnings = warningsOf([&] { kivo.BroadcastUDPMessage(answer); });
        EXPECT_EQ(warnings.size(), 1) << answer.toStdString();
    }
    kivo.BroadcastUDPMessage(u"IR answer: codes erased"_s);
    EXPECT_EQ(central.receive(1), QList<QByteArray>{"IR answer: codes erased"});
}

// The worst case of a receiver that traces every text it hears: the program's own trace
// line comes back to its listener, and must not be heard, or the two would feed each
// other for ever. One stranger's datagram makes exactly one trace line.
TEST(MainKivo, OwnBroadcastsAreNotHeardSoEchoingMakesNoLoop)
{
    RecordingUserInteraction ui;
    LanEndpoints endpoints = loopbackEndpoints(freePort(QHostAddress::LocalHost));
    endpoints.listenPort = endpoints.centralPort;
    TMainKivo kivo(endpoints, ui, kSystemClock);
    ASSERT_TRUE(kivo.listenerOpen()) << kivo.listenerError().toStdString();
    QStringList heard;
    QObject::connect(&kivo, &TMainKivo::textReceived, [&](const QString &, const QString &text) {
        heard << text;
        kivo.BroadcastUDPMessage(u"heard: "_s + text.toLower());
    });

    QUdpSocket stranger;
    stranger.writeDatagram("DELETE ALL IR OK", QHostAddress::LocalHost, kivo.listenerPort());
    ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(heard, QStringList{u"DELETE ALL IR OK"_s});
}

// A burst of trace lines stops at the ceiling; the rest are held back and counted.
TEST(MainKivo, TraceLinesHaveACeiling)
{
    FakeCentral central;
    RecordingUserInteraction ui;
    TMainKivo kivo(loopbackEndpoints(central.udp.localPort()), ui, kSystemClock);
    QElapsedTimer elapsed;
    elapsed.start();
    constexpr int Burst = 500;
    for (int i = 0; i < Burst; ++i)
        kivo.BroadcastUDPMessage(u"line %1"_s.arg(i));
    const qint64 seconds = elapsed.elapsed() / 1000 + 1;
    waitUntil([] { return false; }, 200);
    QList<QByteArray> got;
    while (central.udp.hasPendingDatagrams())
        got << central.udp.receiveDatagram().data();
    // Each second that the burst spanned allows the ceiling and one summary line.
    ASSERT_FALSE(got.isEmpty());
    EXPECT_LE(got.size(), seconds * (TMainKivo::TraceLinesPerSecond + 1));
    EXPECT_GE(kivo.traceLinesHeldBack(), Burst - got.size());
    EXPECT_EQ(got.first(), QByteArray("line 0"));
}
