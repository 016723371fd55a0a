/*
 * Tests LanCentralLink over a real TMainKivo on loopback. A QUdpSocket stands in for the central's
 * UDP port, StartedWorkers records which centrals would get a transfer worker, and BufferRfTables
 * sends a queued RF table through the kivo's TCP buffer path while noting its thread.
 * recordAnswers turns each answer signal into one line of text, so a test compares the whole
 * sequence of signals as one QStringList. Cases feed text answers through ProcessaTCPMsg, drive
 * the TCP server with real QTcpSocket connections, and check the conectado state of TCentral
 * records in the session's database.
 */
#include "lan/LanCentralLink.h"

#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LoopbackEndpoints.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

const QString Loopback = u"127.0.0.1"_s;

// No transfer really starts: a test reads started to see which central a connection was matched
// to.
struct StartedWorkers : TransferWorkers
{
    QList<TCentral *> started;
    void startWorker(TCentral *central) override { started.append(central); }
};

// Sends the queued table as one buffer, as the program's delivery does, and notes whether
// it ran off the main thread.
struct BufferRfTables : RfTableSender
{
    TMainKivo *kivo = nullptr;
    QByteArray table;
    // Atomic, because send runs on a connection thread while the test reads the flag on the main
    // thread.
    std::atomic<bool> sentOffMainThread{false};

    void setTable(const QByteArray &message) override { table = message; }
    // Ignores the central argument and hands the last table set to kivo->DirectTCPBufferMessage
    // for ip. kivo must be set before any connection triggers a send.
    void send(TCentral *, const QString &ip) override
    {
        sentOffMainThread = QThread::currentThread() != qApp->thread();
        kivo->DirectTCPBufferMessage(ip, table);
    }
};

// Every answer signal of the link, as one line each.
void recordAnswers(CentralLink &link, QStringList &calls)
{
    // No context object is given, so each lambda runs directly in the thread that emits the
    // signal.
    QObject::connect(&link, &CentralLink::deviceRegistered,
                     [&calls](int id, const QString &v, int mac) {
                         calls.append(u"add %1 %2 %3"_s.arg(id).arg(v).arg(mac));
                     });
    QObject::connect(&link, &CentralLink::replacementDeviceRegistered,
                     [&calls](int id, int mac, int v) {
                         calls.append(u"replace %1 %2 %3"_s.arg(id).arg(mac).arg(v));
                     });
    QObject::connect(&link, &CentralLink::radioMotorAnswer,
                     [&calls](bool ok) { calls.append(ok ? u"mvx shown"_s : u"mvx hidden"_s); });
    QObject::connect(&link, &CentralLink::irCaptureFailed,
                     [&calls] { calls.append(u"capture closed"_s); });
    QObject::connect(&link, &CentralLink::deleteAllIrAnswer,
                     [&calls](bool ok) { calls.append(ok ? u"delete ok"_s : u"delete error"_s); });
    QObject::connect(
        &link, &CentralLink::centralAnswered,
        [&calls](const QString &mac, const QString &ip, const QString &versao,
                 const QString &nome) {
            calls.append(u"central "_s + QStringList{mac, ip, versao, nome}.join(u'|'));
        });
}

// Members are built in declaration order: the session's database comes before kivo, and link needs
// kivo, session, workers and rfTables, so reordering them would hand the constructors unbuilt
// objects.
struct Fixture
{
    QUdpSocket central;
    RecordingUserInteraction ui;
    Session session;
    TBancoDados &db = session.newDatabase({});
    StartedWorkers workers;
    BufferRfTables rfTables;
    std::unique_ptr<TMainKivo> kivo;
    std::unique_ptr<LanCentralLink> link;
    QStringList calls;

    // tcpPort 0: an ephemeral port.
    explicit Fixture(quint16 tcpPort = 0)
    {
        // An ephemeral loopback port: kivo sends the centrals' UDP datagrams to it.
        central.bind(QHostAddress::LocalHost, 0);
        kivo = std::make_unique<TMainKivo>(
            loopbackEndpoints(central.localPort(), Loopback, tcpPort), ui, kSystemClock);
        rfTables.kivo = kivo.get();
        link = std::make_unique<LanCentralLink>(*kivo, session, workers, rfTables);
        recordAnswers(*link, calls);
    }

    // Reads at most 64 bytes, which is enough for the text commands checked here, then resizes the
    // buffer to the length readDatagram reports.
    QByteArray nextDatagram(int ms = 3000)
    {
        if (!waitUntil([&] { return central.hasPendingDatagrams(); }, ms))
            return {};
        QByteArray datagram(64, '\0');
        datagram.resize(central.readDatagram(datagram.data(), datagram.size()));
        return datagram;
    }
};

} // namespace

TEST(LanCentralLink, AnswersDriveThePages)
{
    // replacement switches the link into substitution mode, which setSubstituicao mirrors into
    // kivo->bSubstituicao. In that mode a registration becomes "replace" with id, mac, then
    // version, and DELETE ALL IR OK raises no signal. A trace line raises none in either mode.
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
    for (const auto &c : cases) {
        // A fresh Fixture for each case keeps signals and substitution state from carrying over
        // between cases.
        Fixture f;
        f.link->setSubstituicao(c.replacement);
        EXPECT_EQ(f.kivo->bSubstituicao, c.replacement);
        f.link->ProcessaTCPMsg(Loopback, c.text);
        // Runs posted events, so that answers passed on later reach the recorder before the lines
        // are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.calls, c.calls) << c.text.toStdString();
    }
}

TEST(LanCentralLink, RegisteredDeviceIsAddedLaterWithTheLastAnswer)
{
    Fixture f;
    f.link->ProcessaTCPMsg(Loopback, u"REGISTERED: MAC%12,V%3,ID%2"_s);
    // Both registrations arrive before the event loop runs, so only one "add" is emitted, carrying
    // the last answer: id 5, version 1, MAC 13.
    f.link->ProcessaTCPMsg(Loopback, u"REGISTERED: MAC%13,V%1,ID%5"_s);
    EXPECT_TRUE(f.calls.isEmpty()); // not inside the datagram's handling
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls, QStringList{u"add 5 1 13"_s});
    EXPECT_EQ(f.link->ultimoDispositivo().mac, 13);

    // Once passed on, the next answer is a registration of its own.
    f.link->ProcessaTCPMsg(Loopback, u"REGISTERED: MAC%14,V%1,ID%5"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls, (QStringList{u"add 5 1 13"_s, u"add 5 1 14"_s}));
}

TEST(LanCentralLink, DiscoveryAnswerIsPassedOnAfterTheDatagram)
{
    Fixture f;
    // Takes ip, mac, nome, versao in that order, and centralAnswered hands them on as mac, ip,
    // versao, nome.
    f.kivo->AdicionaCentral(u"10.0.0.9"_s, u"00-1A-2B-3C-4D-5E"_s, u"Sala"_s, u"V1.54"_s);
    EXPECT_TRUE(f.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls, QStringList{u"central 00-1A-2B-3C-4D-5E|10.0.0.9|V1.54|Sala"_s});
}

TEST(LanCentralLink, ConnectionIsMatchedToItsCentral)
{
    Fixture f;
    // A second central with another IP checks that a connection is matched by the peer's address:
    // only target may be started and marked connected.
    TCentral *other = f.db.addCentral();
    other->IP = u"10.0.0.9"_s;
    TCentral *target = f.db.addCentral();
    target->IP = Loopback;
    // With these values the connection starts a worker, unlike the last test, where step and
    // objetivo are 999 and none starts.
    target->enviar_configuracoes = true;
    target->objetivo = 11;
    f.session.current_central = target;

    // SolicitaConexao starts the TCP server and asks the central over UDP with GET CONFIG DATA
    // TCP, which the fake central socket receives.
    ASSERT_TRUE(f.link->SolicitaConexao(target));
    EXPECT_EQ(f.nextDatagram(), QByteArray("GET CONFIG DATA TCP"));
    ASSERT_TRUE(f.kivo->tcpServerListening());
    const quint16 port = f.kivo->tcpServerPort();

    QTcpSocket connection;
    connection.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return !f.workers.started.isEmpty(); }));
    EXPECT_EQ(f.workers.started, QList<TCentral *>{target});
    EXPECT_TRUE(target->conectado);
    EXPECT_TRUE(f.link->Conectado());
    EXPECT_FALSE(other->conectado);

    // No longer accepting: a new connection is refused, the open one stays.
    f.link->deactivateTcpServer();
    EXPECT_FALSE(f.kivo->tcpServerListening());
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    // A stopped server refuses the late connection outright, so it fails with
    // ConnectionRefusedError rather than waiting.
    EXPECT_TRUE(waitUntil([&] { return late.error() == QAbstractSocket::ConnectionRefusedError; }));

    // A worker was started, so the only "EXITCONFIG" is the link's own request.
    f.link->SolicitaDesConexao(target);
    QByteArray received;
    // Reads until 13 bytes are in, the framed EXITCONFIG: 10 characters plus NUL, CR and LF.
    waitUntil([&] { return (received += connection.readAll()).size() >= 13; });
    EXPECT_EQ(received, QByteArray("EXITCONFIG\0\r\n", 13));

    // Closing keeps the central connected until its sequence has ended.
    connection.disconnectFromHost();
    // A short wait lets the close reach the server before conectado is checked.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(target->conectado);
    // Setting objetivo to -1 ends the central's sequence, so this disconnect clears conectado and
    // Conectado() turns false.
    target->objetivo = -1;
    f.link->IdTCPServerDisconnect(Loopback);
    EXPECT_FALSE(target->conectado);
    EXPECT_FALSE(f.link->Conectado());
}

// Nothing can connect while another program holds the port: the central is not asked, and
// a later request succeeds once the port is free.
TEST(LanCentralLink, ConnectionRequestFailsWhenThePortIsTaken)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    // The fixture gives the kivo the port the holder already listens on, so its TCP server cannot
    // start.
    Fixture f(holder.serverPort());
    TCentral *central = f.db.addCentral();
    central->IP = Loopback;

    EXPECT_FALSE(f.link->SolicitaConexao(central));
    EXPECT_FALSE(f.kivo->tcpServerListening());
    // 200 ms with no datagram shows that the central was not asked.
    EXPECT_TRUE(f.nextDatagram(200).isEmpty());

    holder.close();
    // Once the holder closes, the same link binds the port and the request goes out.
    EXPECT_TRUE(f.link->SolicitaConexao(central));
    EXPECT_TRUE(f.kivo->tcpServerListening());
    EXPECT_EQ(f.nextDatagram(), QByteArray("GET CONFIG DATA TCP"));
}

// The central is still marked to receive its configuration from a visit of the
// configuration page: the connection asked for the table starts no transfer all the same.
TEST(LanCentralLink, WaitingRfTableIsSentOnTheConnectionThreadThenExitConfig)
{
    Fixture f;
    TCentral *central = f.db.addCentral();
    central->IP = Loopback;
    central->enviar_configuracoes = true;
    // With step and objetivo at 999 and a table queued, the connection sends only the table and
    // then EXITCONFIG, and starts no worker.
    central->step = 999;
    central->objetivo = 999;
    f.rfTables.setTable(QByteArray("RFRX TABLE: \xAB", 13));
    // The server is started directly, without SolicitaConexao, so no UDP request is sent.
    ASSERT_TRUE(f.kivo->startTcpServer());

    QTcpSocket connection;
    connection.connectToHost(QHostAddress::LocalHost, f.kivo->tcpServerPort());
    QByteArray received;
    // Reads 26 bytes: the 13-byte table sent raw, then the 13-byte framed EXITCONFIG.
    waitUntil([&] { return (received += connection.readAll()).size() >= 26; });
    EXPECT_EQ(received, QByteArray("RFRX TABLE: \xAB"
                                   "EXITCONFIG\0\r\n",
                                   26));
    EXPECT_TRUE(f.rfTables.sentOffMainThread);
    EXPECT_TRUE(f.workers.started.isEmpty());
}
