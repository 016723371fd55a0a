/*
 * Tests how MainWindowLan turns central answer texts into view calls, matches an incoming TCP
 * connection to the central with the same IP, and sends a waiting RF table on the connection's
 * thread before EXITCONFIG. Each Fixture binds a UDP socket on loopback that receives what is sent
 * to the central's port, builds TMainKivo on loopback endpoints, and wraps it in a MainWindowLan
 * wired to a RecordingView and an empty TBancoDados. RecordingView logs each view call as a short
 * text, so a test compares the whole sequence of calls with one list.
 */
#include "lan/MainWindowLan.h"

#include "lan/CentralAnswerView.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Loopback = u"127.0.0.1"_s;

// The device wait dialog counts as open unless a test clears waitOpen, so REGISTERED answers are
// acted on by default.
struct RecordingView : CentralAnswerView
{
    bool waitOpen = true;
    QStringList calls;

    bool deviceWaitDialogOpen() const override { return waitOpen; }
    void addNewDispositivo(int ID, const QString &V, int MAC) override
    {
        // Recorded as ID, V, MAC: "add 5 1 13" is ID 5, V 1, MAC 13.
        calls.append(u"add %1 %2 %3"_s.arg(ID).arg(V).arg(MAC));
    }
    void SubstituirDispositivos(int ID, int MAC, int V) override
    {
        // Recorded as ID, MAC, V, an order unlike the add entry: "REGISTERED: MAC%7 V%2 ID%4"
        // gives "replace 4 7 2".
        calls.append(u"replace %1 %2 %3"_s.arg(ID).arg(MAC).arg(V));
    }
    void setRadioMotorAddVisible(bool visible) override
    {
        calls.append(visible ? u"mvx shown"_s : u"mvx hidden"_s);
    }
    void closeIrLearningWait() override { calls.append(u"capture closed"_s); }
    void showDeleteAllIrStatus(bool ok) override
    {
        calls.append(ok ? u"delete ok"_s : u"delete error"_s);
    }
};

struct Fixture
{
    QUdpSocket central;
    RecordingUserInteraction ui;
    std::unique_ptr<TMainKivo> kivo;
    std::unique_ptr<MainWindowLan> lan;
    RecordingView view;
    TBancoDados db;

    Fixture()
    {
        // Port 0 lets the system pick a free port, and centralPort is read back from it so that
        // requests to the central reach this socket. The listen and TCP ports are 0 for the same
        // reason.
        central.bind(QHostAddress::LocalHost, 0);
        LanEndpoints e;
        e.broadcastAddress = Loopback;
        e.centralPort = central.localPort();
        e.listenAddress = QHostAddress::LocalHost;
        e.listenPort = 0;
        e.tcpAddress = QHostAddress::LocalHost;
        e.tcpPort = 0;
        kivo = std::make_unique<TMainKivo>(e, ui);
        lan = std::make_unique<MainWindowLan>(*kivo);
        lan->setView(&view);
        // Central lookups by IP go through this database, which starts with no centrals.
        lan->current_bancodados = &db;
    }
};

} // namespace

TEST(MainWindowLan, AnswersDriveThePages)
{
    const struct
    {
        QString text;
        bool replacement;
        QStringList calls;
    } cases[] = {
        {u"REGISTER MVX OK"_s, false, {u"mvx shown"_s}},
        {u"REGISTER MVX ERROR"_s, false, {u"mvx hidden"_s}},
        {u"CAPTURE IR ERROR"_s, false, {u"capture closed"_s}},
        {u"DELETE ALL IR OK"_s, false, {u"delete ok"_s}},
        {u"XX DELETE ALL IR OK"_s, false, {u"delete error"_s}},
        {u"DELETE ALL IR OK"_s, true, {}},
        {u"REGISTERED: MAC%7 V%2 ID%4"_s, true, {u"replace 4 7 2"_s}},
        {u"getting boxes"_s, false, {}},
    };
    // A fresh Fixture for each case, so no recorded call or flag carries over from the one before.
    for (const auto &c : cases) {
        Fixture f;
        // The same "DELETE ALL IR OK" gives "delete ok" without this flag and no call at all with
        // it.
        f.kivo->bSubstituicao = c.replacement;
        f.lan->ProcessaTCPMsg(Loopback, c.text);
        // Lets view calls that were posted to the event loop run before the comparison.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.view.calls, c.calls) << c.text.toStdString();
    }
}

TEST(MainWindowLan, RegisteredDeviceIsAddedLaterWithTheLastAnswer)
{
    Fixture f;
    // Both answers arrive before the event loop runs, and only the later one is added, as "add 5 1
    // 13".
    f.lan->ProcessaTCPMsg(Loopback, u"REGISTERED: MAC%12,V%3,ID%2"_s);
    f.lan->ProcessaTCPMsg(Loopback, u"REGISTERED: MAC%13,V%1,ID%5"_s);
    EXPECT_TRUE(f.view.calls.isEmpty()); // not inside the datagram's handling
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view.calls, QStringList{u"add 5 1 13"_s});
    EXPECT_EQ(f.lan->ultimoDispositivo().mac, 13);

    // Nobody waits for a device: the answer is ignored.
    f.view.waitOpen = false;
    // With waitOpen false, the count stays at the single earlier add.
    f.lan->ProcessaTCPMsg(Loopback, u"REGISTERED: MAC%14,V%1,ID%5"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view.calls.size(), 1);
}

TEST(MainWindowLan, ConnectionIsMatchedToItsCentral)
{
    Fixture f;
    TCentral *other = f.db.addCentral();
    other->IP = u"10.0.0.9"_s;
    TCentral *target = f.db.addCentral();
    target->IP = Loopback;
    target->enviar_configuracoes = true;
    target->objetivo = 11;
    QList<TCentral *> started;
    // Records the central a worker is started for instead of starting one.
    f.lan->startTransferWorker = [&](TCentral *c) { started.append(c); };
    f.lan->current_central = target;

    f.lan->SolicitaConexao(target);
    // Read into a 64-byte buffer, then cut to the length the datagram really had.
    QByteArray request(64, '\0');
    ASSERT_TRUE(waitUntil([&] { return f.central.hasPendingDatagrams(); }));
    request.resize(f.central.readDatagram(request.data(), request.size()));
    EXPECT_EQ(request, QByteArray("GET CONFIG DATA TCP"));
    ASSERT_TRUE(f.kivo->tcpServerListening());

    QTcpSocket connection;
    // Coming from loopback, the connection's peer address equals target's IP, so target is the
    // only central that matches it.
    connection.connectToHost(QHostAddress::LocalHost, f.kivo->tcpServerPort());
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
    EXPECT_EQ(started, QList<TCentral *>{target});
    EXPECT_TRUE(target->conectado);
    EXPECT_TRUE(f.lan->Conectado());
    EXPECT_FALSE(other->conectado);

    // The worker talks to the central: no "EXITCONFIG" from the link itself.
    f.lan->SolicitaDesConexao(target);
    QByteArray received;
    // 13 bytes: the 10 letters of EXITCONFIG, a NUL, then CR and LF.
    waitUntil([&] { return (received += connection.readAll()).size() >= 13; });
    EXPECT_EQ(received, QByteArray("EXITCONFIG\0\r\n", 13));

    // Closing keeps the central connected until its sequence has ended.
    connection.disconnectFromHost();
    // The predicate never holds, so this only runs the event loop for 100 ms to let the disconnect
    // be processed.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(target->conectado);
    target->objetivo = -1;
    // Once objetivo is -1, a disconnect from that IP clears conectado.
    f.lan->IdTCPServerDisconnect(Loopback);
    EXPECT_FALSE(target->conectado);
}

TEST(MainWindowLan, WaitingRfTableIsSentOnTheConnectionThreadThenExitConfig)
{
    Fixture f;
    TCentral *central = f.db.addCentral();
    central->IP = Loopback;
    central->step = 999;
    central->objetivo = 999;
    std::atomic<bool> sentOffMainThread{false};
    // Notes whether the call runs off the application's thread and queues a 13-byte table message:
    // 12 characters of text and one byte.
    f.lan->SendTabelaRX = [&](TCentral *c) {
        sentOffMainThread = QThread::currentThread() != qApp->thread();
        f.kivo->DirectTCPBufferMessage(c->IP, QByteArray("RFRX TABLE: \xAB", 13));
    };
    // Started directly, without SolicitaConexao, so only the incoming connection triggers the
    // table sending.
    ASSERT_TRUE(f.kivo->startTcpServer());

    QTcpSocket connection;
    connection.connectToHost(QHostAddress::LocalHost, f.kivo->tcpServerPort());
    QByteArray received;
    // 26 bytes: the 13-byte table message, then the 13-byte EXITCONFIG, in that order.
    waitUntil([&] { return (received += connection.readAll()).size() >= 26; });
    EXPECT_EQ(received, QByteArray("RFRX TABLE: \xAB"
                                   "EXITCONFIG\0\r\n",
                                   26));
    EXPECT_TRUE(sentOffMainThread);
}
