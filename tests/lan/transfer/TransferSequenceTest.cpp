#include "app/Messages.h"
#include "lan/CentralCommands.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TEnviarConfiguracoes.h"
#include "lan/transfer/TransferEncoding.h"
#include "tests/lan/transfer/TransferFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QMutex>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace TransferFixture;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 20, 30));

QString clockHex()
{
    return QString::fromLatin1(CentralCommands::clockMessage(kNow).toHex(' ').toUpper());
}

struct WorkerRun
{
    TransferRecorder recorder;
    QStringList status;
    TDispositivos *pending = nullptr;

    void run(TCentral *central, int limit = 0)
    {
        TransferServices s{.transport = recorder,
                           .pacer = recorder,
                           .TextoGeral = [this](const QString &t) { status.append(t); },
                           .limit_channel_mvx = limit,
                           .dispositivoReconhecimento = &pending};
        const FixedClock clock(kNow);
        TEnviarConfiguracoes worker(s, clock);
        worker.setCentral(central);
        worker.Execute();
    }
};

// A local clock that moves on by every pause the transfer asks for, as the real one does
// while the worker sleeps; each transport send notes the time it was made at.
class AdvancingClock final : public Clock, public Pacer, public TransferTransport
{
public:
    void wait(int ms) override
    {
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addMSecs(ms);
    }
    void send(const QString &, const TransferMessage &message) override
    {
        QMutexLocker lock(&m_mutex);
        if (message.isBinary())
            sentAt.append({message.binary, m_now});
    }
    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }

    QList<std::pair<QByteArray, QDateTime>> sentAt;

private:
    mutable QMutex m_mutex;
    QDateTime m_now = kNow;
};

TCentral *connectedCentral(TBancoDados &db, int step, int objetivo)
{
    TCentral *c = db.addCentral();
    c->IP = u"10.0.0.5"_s;
    c->indice = 3;
    c->conectado = true;
    c->enviar_configuracoes = true;
    c->step = step;
    c->objetivo = objetivo;
    return c;
}

} // namespace

class TransferSequence : public ::testing::Test
{
protected:
    void SetUp() override { useKeyNames(); }
    void TearDown() override { ClearMessages(); }
};

// Every step runs in one pass: each DELETE of steps 2, 5, 6 and 8 goes out twice, and a
// central with nothing still gets its number, the save and the release, with every
// fixed pause in place (31.5 s in all).
TEST_F(TransferSequence, EmptyCentralGetsEveryFixedCommandAndPause)
{
    TBancoDados db;
    TCentral *c = connectedCentral(db, 1, 11);
    WorkerRun r;
    r.run(c);
    EXPECT_EQ(lines(r.recorder),
              (QStringList{
                  u"tcp DELETE OUTPUTCONFIG / 500"_s,
                  u"tcp DELETE INPUTCONFIG / 500"_s,
                  u"tcp DELETE MEASURECONFIG / 1000"_s, // the access interfaces' 500 too
                  u"tcp DELETE TASKCONFIG / 500"_s,
                  u"tcp DELETE ALL CENAS / 3000"_s,     // 1000, then step 1's 2000
                  u"tcp DELETE MEASURECONFIG / 8000"_s, // steps 2, 3 and 4
                  u"tcp DELETE TASKCONFIG / 1000"_s,
                  u"udp "_s + clockHex() + u" / 3000"_s, // 1000, then step 5's 2000
                  u"tcp DELETE INPUTCONFIG / 5000"_s,    // steps 6 and 7
                  u"tcp DELETE ALL CENAS / 7000"_s,      // steps 8 and 9
                  u"tcp IDCENTRAL: ID%3 / 1000"_s,
                  u"tcp SAVECONFIG2FLASH / 1000"_s,
                  u"tcp EXITCONFIG / 0"_s,
              }));
    EXPECT_EQ(r.recorder.totalWait(), 31500);
    EXPECT_EQ(
        r.status,
        (QStringList{u"LB_PREPARANDO_DISPOSITIVOS"_s, u"LB_CONFIGURANDO_DISPOSITIVOS"_s,
                     u"LB_CONFIGURANDO_MEDICOES"_s, u"LB_CONFIGURANDO_VEXGRID"_s,
                     u"LB_PREPARANDO_IAT"_s, u"LB_CONFIGURANDO_IAT"_s,
                     u"LB_PREPARANDO_AGENDAMENTO_CENAS"_s, u"LB_CONFIGURANDO_AGENDAMENTO_CENAS"_s,
                     u"LB_PREPARANDO_KEYPADS"_s, u"LB_DEFININDO_KEYPADS"_s,
                     u"LB_CONFIGURANDO_KEYPADS"_s, u"LB_PREPARANDO_CENAS"_s,
                     u"LB_AGUARDANDO_RECONEXAO"_s, u"LB_DEFININDO_CENAS"_s,
                     u"LB_SALVANDO_CONFIGURACOES"_s, u"LB_CONCLUINDO"_s, u"LB_CONCLUIDO"_s}));
    EXPECT_EQ(c->step, 11);
    EXPECT_EQ(c->objetivo, -1);
    EXPECT_TRUE(c->enviar_configuracoes);
}

// Each table lands in its own step, paced 200 ms per record.
TEST_F(TransferSequence, TablesGoOutInTheirSteps)
{
    TBancoDados db;
    TCentral *c = connectedCentral(db, 1, 11);
    TDispositivos *d = device(db, c, 2, 12);
    load(db, d, 70, 1, 1, 1, 1);
    TDispositivos *finder = device(db, c, 9, 13);
    load(db, finder, 71, 1, 9);
    Tkeypad *k = db.addKeypad(c);
    k->tipo = 3;
    k->mac = 14;
    Tkeypadkey *key = db.addKeypadKey(k);
    key->key = 12;
    key->funcao = 40;
    Tcenas *scene = db.addScene(c);
    scene->id = 40;
    scene->key = 2;
    scene->agendamento = 1;
    scene->hora = 6;
    block(db, scene, 1, 70, 100);

    WorkerRun r;
    r.run(c);
    const QStringList t = texts(r.recorder);
    const QStringList expectedOrder{
        u"DELETE ALL CENAS"_s,
        u"CONFIG OUTPUT: MAC%12 ID%2 QTDCHAN%1"_s,
        u"DELETE MEASURECONFIG"_s,
        u"CONFIG MEASURE: MAC%12 ID%2 QTDCHAN%1"_s, // trailing blank trimmed on TCP
        u"CONFIG VEXFINDER: ID%9 MAC%13 %1 "_s,     // UDP keeps it
        u"DELETE TASKCONFIG"_s,
        clockHex(),
        u"CONFIG TASK: TH%6 TM%254 RD%254 SCN%2"_s,
        u"DELETE INPUTCONFIG"_s,
        u"CONFIG INPUT: MAC%14 ID%3 QTDCHAN%1"_s,
        u"INPUT CENAS: MAC%14 BTN%0 SCN%2"_s,
        u"DELETE ALL CENAS"_s,
        u"CENA%2 SEND ID%2 MAC%12 CHAN%1 = %100 END"_s,
        u"IDCENTRAL: ID%3"_s,
    };
    qsizetype from = 0;
    for (const QString &expected : expectedOrder) {
        const qsizetype at = t.indexOf(expected, from);
        ASSERT_GE(at, 0) << expected.toStdString() << " in order in\n"
                         << t.join(u'\n').toStdString();
        from = at + 1;
    }
    const auto entries = r.recorder.entries();
    for (const auto &e : entries) {
        if (e.text.startsWith(u"CONFIG OUTPUT"_s) || e.text.startsWith(u"INPUT CENAS"_s)) {
            EXPECT_EQ(e.waitAfter, 200 + 2000) << e.text.toStdString();
        }
    }
    EXPECT_EQ(r.recorder.totalWait(), 31500 + 7 * 200);
}

// The single device path: the central's number, the device's outputs, the release; no
// save. A lost device (two registrations racing) does not crash it.
TEST_F(TransferSequence, SingleDevicePath)
{
    for (bool withDevice : {true, false}) {
        TBancoDados db;
        TCentral *c = connectedCentral(db, 99, 99);
        TDispositivos *d = device(db, c, 2, 12);
        load(db, d, 70, 1, 1, 1);
        WorkerRun r;
        r.pending = withDevice ? d : nullptr;
        r.run(c);
        QStringList expected{u"tcp IDCENTRAL: ID%3 / 500"_s};
        if (withDevice)
            expected.append(u"tcp CONFIG OUTPUT: MAC%12 ID%2 QTDCHAN%1 / 1200"_s);
        else
            expected[0] = u"tcp IDCENTRAL: ID%3 / 1500"_s;
        expected.append(u"tcp EXITCONFIG / 0"_s);
        EXPECT_EQ(lines(r.recorder), expected) << withDevice;
        EXPECT_EQ(c->objetivo, -1);
        EXPECT_EQ(c->step, 99);
        EXPECT_EQ(r.pending, nullptr);
        EXPECT_TRUE(r.status.isEmpty());
    }
}

// Something else moves the central's step while a worker runs it (another worker of the
// same central, a start that resets it). The worker goes on with what the step then
// says, but its own sequence is not whole: the central is neither told "done" nor
// released, even when the step it ends at is the last.
TEST_F(TransferSequence, WorkerWhoseStepIsMovedNeverReportsDone)
{
    // Moves the step when the n-th copy of a command goes out.
    struct StepMover final : TransferTransport
    {
        StepMover(TCentral *central, QString command, int copy, int movedTo)
            : central(central), command(std::move(command)), copy(copy), movedTo(movedTo)
        {}
        TCentral *central;
        QString command;
        int copy;
        int movedTo;
        int seen = 0;
        void send(const QString &, const TransferMessage &message) override
        {
            if (message.text == command && ++seen == copy)
                central->step = movedTo;
        }
    };
    const struct
    {
        const char *when;
        QString command;
        int copy;
        int movedTo;
    } cases[] = {
        {"ahead in step 2", u"DELETE MEASURECONFIG"_s, 2, 9},
        {"ahead in step 8", u"DELETE ALL CENAS"_s, 2, 10},
        {"back in step 6", u"DELETE INPUTCONFIG"_s, 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        TBancoDados db;
        TCentral *central = connectedCentral(db, 1, 11);
        StepMover mover(central, c.command, c.copy, c.movedTo);
        TransferRecorder recorder(&mover);
        QStringList status;
        TransferServices s{.transport = recorder,
                           .pacer = recorder,
                           .TextoGeral = [&status](const QString &t) { status.append(t); }};
        const FixedClock clock(kNow);
        TEnviarConfiguracoes worker(s, clock);
        worker.setCentral(central);
        worker.Execute();
        EXPECT_EQ(mover.seen, 2);
        EXPECT_FALSE(status.contains(u"LB_CONCLUIDO"_s)) << status.join(u' ').toStdString();
        EXPECT_FALSE(texts(recorder).contains(u"EXITCONFIG"_s));
        EXPECT_EQ(central->objetivo, 11);
    }
}

TEST_F(TransferSequence, NothingRunsAfterTheEndOrWithoutConnection)
{
    TBancoDados db;
    // Nothing to send, and no "done" nor release either: a sequence that has ended, a
    // central whose RF table went earlier, one whose RF table waits.
    for (const auto &[step, objetivo] : {std::pair{11, -1}, {-1, -1}, {999, 999}}) {
        SCOPED_TRACE(step);
        TCentral *ended = connectedCentral(db, step, objetivo);
        WorkerRun r;
        r.run(ended);
        EXPECT_TRUE(r.recorder.entries().isEmpty());
        EXPECT_TRUE(r.status.isEmpty());
        EXPECT_EQ(ended->objetivo, objetivo);
    }

    // Without conectado the step never advances: step 1 runs, then nothing more.
    TCentral *gone = connectedCentral(db, 1, 11);
    gone->conectado = false;
    WorkerRun g;
    g.run(gone);
    EXPECT_EQ(texts(g.recorder).last(), u"DELETE ALL CENAS"_s);
    EXPECT_EQ(gone->step, 1);
    EXPECT_EQ(gone->objetivo, 11);
}

// Two centrals in transfer at once, each worker on its own thread; records, status texts
// and most sends are handed to the main thread. Each central gets exactly what the dry
// run lists for it.
TEST_F(TransferSequence, SeveralCentralsAtOnceOnWorkerThreads)
{
    auto build = [](TBancoDados &db) {
        for (int i = 0; i < 2; ++i) {
            TCentral *c = connectedCentral(db, 1, 11);
            c->IP = u"10.0.0.%1"_s.arg(10 + i);
            c->mac = u"00-00-00-00-00-0%1"_s.arg(i);
            c->ordem = i + 1;
            TDispositivos *d = device(db, c, 2, 12 + i);
            load(db, d, 70 + i, 1, 1, 1);
            Tcenas *scene = db.addScene(c);
            scene->key = 1;
            block(db, scene, 1, 70 + i, 50);
        }
    };
    TBancoDados dryDb;
    build(dryDb);
    TBancoDados liveDb;
    build(liveDb);

    // Each central has its own recorder; the shared one is never used.
    TransferRecorder unused;
    auto servicesFor = [&unused](std::map<QString, std::unique_ptr<TransferRecorder>> &recorders,
                                 RecordingUserInteraction &ui, bool threaded) {
        return ConfigurationTransfer::Services{
            .transport = unused,
            .pacer = unused,
            .ui = ui,
            .channelFor =
                [&recorders](TCentral *c) {
                    auto &r = recorders[c->IP];
                    r = std::make_unique<TransferRecorder>();
                    return ConfigurationTransfer::Channel{*r, *r};
                },
            .threaded = threaded};
    };
    std::map<QString, std::unique_ptr<TransferRecorder>> dry, live;
    RecordingUserInteraction dryUi, liveUi;
    const FixedClock clock(kNow);
    {
        ConfigurationTransfer transfer(servicesFor(dry, dryUi, false), clock);
        for (TCentral *c : dryDb.lcentrais)
            transfer.startWorker(c);
    }
    ConfigurationTransfer transfer(servicesFor(live, liveUi, true), clock);
    QList<TCentral *> finished;
    QObject::connect(&transfer, &ConfigurationTransfer::workerFinished,
                     [&](TCentral *c) { finished.append(c); });
    for (TCentral *c : liveDb.lcentrais)
        transfer.startWorker(c);
    ASSERT_TRUE(transfer.waitForWorkers(10000));
    EXPECT_EQ(finished.size(), 2);
    EXPECT_EQ(transfer.objEnviarConfiguracoes, nullptr);
    for (const QString &ip : {u"10.0.0.10"_s, u"10.0.0.11"_s}) {
        ASSERT_TRUE(live[ip] && dry[ip]);
        EXPECT_EQ(lines(*live[ip]), lines(*dry[ip])) << ip.toStdString();
    }
    EXPECT_TRUE(texts(*live[u"10.0.0.11"_s])
                    .contains(u"CENA%1 DELAY_MS%1000 , SEND ID%2 MAC%13 CHAN%1 = %50 END"_s));
    for (TCentral *c : liveDb.lcentrais)
        EXPECT_EQ(c->objetivo, -1);
    EXPECT_EQ(liveUi.statusTexts.count(u"LB_CONCLUIDO"_s), 2);
}

// The clock message carries the local time at which it goes on the wire: 14.5 s of
// pauses into the sequence, not the time the transfer or its step began. Alone in this
// thread and on a worker thread that hands its sends to this one.
TEST_F(TransferSequence, ClockMessageCarriesTheTimeOfItsSend)
{
    for (const bool threaded : {false, true}) {
        TBancoDados db;
        TCentral *c = connectedCentral(db, 1, 11);
        Tcenas *task = db.addScene(c);
        task->agendamento = 1;
        task->hora = 6;
        task->minuto = 45;
        task->semana = 127;
        task->key = 4;

        AdvancingClock clock;
        TransferRecorder recorder(&clock, &clock);
        RecordingUserInteraction ui;
        ConfigurationTransfer transfer(
            {.transport = recorder, .pacer = recorder, .ui = ui, .threaded = threaded}, clock);
        transfer.startWorker(c);
        ASSERT_TRUE(transfer.waitForWorkers(10000)) << threaded;

        const QDateTime expected = kNow.addMSecs(14500);
        ASSERT_EQ(clock.sentAt.size(), 1) << threaded;
        EXPECT_EQ(clock.sentAt[0].second, expected) << threaded;
        EXPECT_EQ(clock.sentAt[0].first, CentralCommands::clockMessage(expected)) << threaded;
        const QStringList t = texts(recorder);
        const qsizetype at = t.indexOf(
            QString::fromLatin1(CentralCommands::clockMessage(expected).toHex(' ').toUpper()));
        ASSERT_GE(at, 1) << t.join(u'\n').toStdString();
        EXPECT_EQ(t[at - 1], u"DELETE TASKCONFIG"_s);
        EXPECT_EQ(t[at + 1], u"CONFIG TASK: TH%6 TM%45 RD%127 SCN%4"_s);
        EXPECT_EQ(clock.now(), kNow.addMSecs(31500 + 200)) << threaded;
    }
}
