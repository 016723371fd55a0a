#include "tools/centralsim/CentralSimulator.h"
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

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

// Used both as the simulated central's bound address and as the target of every command.
const QString CentralIp = u"127.0.0.2"_s;

// No central here is marked to receive its configuration.
struct NoWorkers : TransferWorkers
{
    // Reached only if a central is handed to a worker, which none of these tests expect.
    void startWorker(TCentral *) override { ADD_FAILURE() << "no worker was expected"; }
};

struct StoreResults : IrStoreAnswerReceiver
{
    QList<int> results;
    // Keeps every result in arrival order so the test can check there was exactly one.
    void receiveIrStoreAnswer(int result) override { results.append(result); }
};

// The link and one simulated central on loopback, unicast only.
struct Lab
{
    RecordingUserInteraction ui;
    Session session;
    NoWorkers workers;
    NoRfTableSender noRfTables;
    std::unique_ptr<TMainKivo> kivo;
    std::unique_ptr<CentralSimulator> simulator;

    explicit Lab(SimulatorOptions options = {}, FILE *log = nullptr)
    {
        const QHostAddress central(CentralIp);
        // Discovery goes to the one central directly.
        const LanEndpoints e = loopbackEndpoints(freePort(central), CentralIp);
        kivo = std::make_unique<TMainKivo>(e, ui, kSystemClock);
        // Must come before tcpServerPort is read below, which needs the server listening.
        kivo->startTcpServer();

        // These values are what the discovery answer must report back to the link.
        options.centrals = {{parseMac(u"00-1A-2B-3C-4D-5E"_s), u"Sala"_s, u"V1.54"_s, central}};
        // With no broadcast listener, the simulator hears only datagrams sent to its own address.
        options.broadcastListen.reset();
        options.centralPort = e.centralPort;
        options.programPort = kivo->listenerPort();
        options.tcpPort = kivo->tcpServerPort();
        // log may be null, in which case the simulator records nothing to a file.
        simulator = std::make_unique<CentralSimulator>(options, log);
        QString error;
        EXPECT_TRUE(simulator->start(&error)) << error.toStdString();
    }
};

} // namespace

TEST(CentralSimulator, AnswersDiscoveryAndRegistersDevices)
{
    SimulatorOptions options;
    // The entry {12, 3, 2} arrives as id 2, version "3" and mac 12, the reverse order of the
    // signal's arguments.
    options.registrations = {{12, 3, 2}};
    Lab lab(options);
    LanCentralLink link(*lab.kivo, lab.session, lab.workers, lab.noRfTables);

    QStringList found;
    QObject::connect(
        &link, &CentralLink::centralAnswered,
        [&](const QString &mac, const QString &ip, const QString &versao, const QString &nome) {
            // Joined with '|' so one string compares all four values at once.
            found.append(QStringList{mac, ip, versao, nome}.join(u'|'));
        });
    QStringList added;
    QObject::connect(&link, &CentralLink::deviceRegistered,
                     [&](int id, const QString &versao, int mac) {
                         added.append(u"%1 %2 %3"_s.arg(id).arg(versao).arg(mac));
                     });
    link.findCentrals();
    ASSERT_TRUE(waitUntil([&] { return !found.isEmpty(); }));
    EXPECT_EQ(found, QStringList{u"00-1A-2B-3C-4D-5E|127.0.0.2|V1.54|Sala"_s});

    link.sendCommand(u"REGISTER DEVICE"_s, CentralIp);
    ASSERT_TRUE(waitUntil([&] { return !added.isEmpty(); }));
    EXPECT_EQ(added, QStringList{u"2 3 12"_s});
}

TEST(CentralSimulator, ScriptedBinaryAnswers)
{
    SimulatorOptions options;
    options.irStoreResult = 4;
    options.firmwareAck = 1;
    options.firmwareVerdict = 0;
    Lab lab(options);
    StoreResults store;
    // IR store answers reach the test through this receiver.
    lab.kivo->formChamou = &store;
    QList<int> acks;
    QList<int> verdicts;
    QObject::connect(lab.kivo.get(), &TMainKivo::firmwareAcknowledgementReceived,
                     [&](const QString &, int r) { acks.append(r); });
    QObject::connect(lab.kivo.get(), &TMainKivo::firmwareAnswerReceived,
                     [&](const QString &, int c) { verdicts.append(c); });

    lab.kivo->DoSend(QByteArray("\x0B\x52\x03\x09\x00", 5), 5, CentralIp);
    lab.kivo->DoSend(QByteArray("\x0F\x00\x02\x00\x00S0\xFF", 8), 8, CentralIp);
    lab.kivo->DoSend(QByteArray("\x0F\x00\x03\x01\x00\xFF", 6), 6, CentralIp);
    // The acknowledgement is not waited on; it is checked after the store answer and verdict have
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return !store.results.isEmpty() && !verdicts.isEmpty(); }));
    EXPECT_EQ(store.results, QList<int>{4});
    EXPECT_EQ(acks, QList<int>{1});
    EXPECT_EQ(verdicts, QList<int>{0});
}

TEST(CentralSimulator, ConnectsBackAndLeavesOnExitConfig)
{
    // The connection may come and go between two polls, so the simulator's log of
    // what it received over TCP is the witness that it connected.
    std::unique_ptr<FILE, int (*)(FILE *)> log(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(log);
    Lab lab({}, log.get());
    LanCentralLink link(*lab.kivo, lab.session, lab.workers, lab.noRfTables);
    TCentral *central = lab.session.newDatabase({}).addCentral();
    central->IP = CentralIp;
    central->objetivo = -1;
    lab.session.current_central = central;

    const auto tcpLines = [&] {
        // Flushing makes buffered log writes visible, and rewinding rereads the whole log on every
        // poll.
        std::fflush(log.get());
        std::rewind(log.get());
        QByteArray text;
        char buffer[4096];
        // Reads until fread returns 0, appending exactly the bytes each call returned.
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, log.get()))
            text.append(buffer, static_cast<qsizetype>(n));
        return text;
    };

    // Nothing to receive: the link says "EXITCONFIG" and the central closes.
    ASSERT_TRUE(link.SolicitaConexao(central));
    ASSERT_TRUE(waitUntil([&] {
        const QByteArray text = tcpLines();
        // The "tcp" entry shows a connection was made even if it has already closed.
        return text.contains("\"tcp\"") && text.contains("EXITCONFIG");
    }));
    // conectado is cleared once the central closes the connection.
    ASSERT_TRUE(waitUntil([&] { return !central->conectado; }));
}

TEST(CentralSimulator, RadioTransmitterPairsUnpairsAndKeepsTheTests)
{
    Lab lab;
    LanCentralLink link(*lab.kivo, lab.session, lab.workers, lab.noRfTables);
    bool mvx = false;
    QObject::connect(&link, &CentralLink::radioMotorAnswer, [&](bool ok) { mvx = ok; });
    link.sendCommand(u"REGISTER MVX"_s, CentralIp);
    link.sendCommand(u"MVXMOTOR MAC%3 "_s, CentralIp);
    link.sendCommand(u"MVXMOTOR MAC%7 "_s, CentralIp);
    link.sendCommand(u"MVXTEST ID%10 MAC%1 CHAN%3 = %250 "_s, CentralIp);
    // A second request for MAC 3 unpairs it, leaving only 7 paired.
    link.sendCommand(u"MVXMOTOR MAC%3 "_s, CentralIp);
    // A non-numeric MAC changes nothing, so the paired set stays {7}.
    link.sendCommand(u"MVXMOTOR MAC%x "_s, CentralIp);
    const RadioTransmitter &radio = lab.simulator->centrals().front()->radio();
    ASSERT_TRUE(waitUntil([&] { return mvx && radio.paired() == QSet<int>{7}; }));
    ASSERT_EQ(radio.tests().size(), 1);
    // The test record survives the later pairing changes, keeping its channel and command.
    EXPECT_EQ(radio.tests()[0].canal, 3);
    EXPECT_EQ(radio.tests()[0].comando, 250);
}
