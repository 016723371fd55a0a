#include "app/Messages.h"
#include "app/Pacer.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferRecorder.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/conclusion/ConclusionView.h"
#include "pages/conclusion/ConclusionWorkflow.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages no test reads.
const SystemClock kSystemClock{};

namespace {

// The pauses run ten times faster than nominal, so the test takes seconds; the recorders
// keep the nominal values, and the gaps seen by the simulated centrals are checked
// against them at this scale.
constexpr int kScale = 10;
// The simulator stamps each message when its event loop reads it, some milliseconds
// late when it is busy with the other central or the machine is loaded (sanitizer builds).
constexpr int kJitterMs = 40;

class ScaledSleep final : public Pacer
{
public:
    void wait(int ms) override { QThread::msleep(ulong(ms / kScale)); }
};

// The page's pauses keep the main thread's events running, as in the window.
class ScaledEventLoop final : public Pacer
{
public:
    void wait(int ms) override
    {
        QDeadlineTimer deadline(ms / kScale);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 15, 0));

struct LabCentral
{
    QString name, mac, ip;
    int indice, ordem;
};

QList<LabCentral> centrals()
{
    return {
        {u"Sala"_s, u"00-1A-2B-3C-4D-5E"_s, qEnvironmentVariable("NETLAB_CENTRAL1_IP"), 1, 1},
        {u"Cozinha"_s, u"00-1A-2B-3C-4D-5F"_s, qEnvironmentVariable("NETLAB_CENTRAL2_IP"), 2, 2}};
}

// Two marked centrals with a bit of everything: outputs, measures, a finder, an access
// interface with user codes, keypads bound to scenes, schedules, scenes with pauses, IR
// and load actions.
void buildAccount(TBancoDados &db)
{
    for (const LabCentral &lab : centrals()) {
        TCentral *c = db.addCentral();
        c->nome = lab.name;
        c->mac = lab.mac;
        c->IP = lab.ip;
        c->indice = lab.indice;
        c->ordem = lab.ordem;
        c->enviar_configuracoes = true;
        auto device = [&](int tipo, int mac) {
            TDispositivos *d = db.addDevice(c);
            d->tipo = tipo;
            d->mac = mac;
            return d;
        };
        auto load = [&](TDispositivos *d, int id, int canal, int tipo, int out, int measure) {
            TCargas *l = db.addLoad(d);
            l->id = id;
            l->canal = canal;
            l->tipo = tipo;
            l->set_acionamento = out;
            l->set_monitoramento = measure;
        };
        const int base = lab.indice * 100;
        TDispositivos *dimmer = device(2, 11);
        load(dimmer, base + 1, 1, 1, 1, 1);
        load(dimmer, base + 2, 2, 2, 1, 0);
        TDispositivos *finder = device(9, 12);
        load(finder, base + 3, 1, 9, 0, 0);
        load(finder, base + 4, 2, 1, 0, 0);
        device(10, 13);
        device(4, 14);

        Tiavs *blaster = db.addIrBlaster(c);
        blaster->mac = 14;
        blaster->modelo = 4;
        Tiavscanais *channel = db.addIrChannel(blaster);
        channel->id = base + 50;
        Tiavsirs *code = db.addIrCode(channel);
        code->id = base + 51;
        code->key = 7;

        Tcenas *scene = db.addScene(c);
        scene->id = base + 60;
        scene->key = 1;
        scene->agendamento = 1;
        scene->hora = 18;
        scene->minuto = 30;
        scene->semana = 62;
        auto step = [&](Tcenas *s, int kind, int target, int valor) {
            Tcenascargasblocos *b = db.addSceneStep(s);
            b->blocos_id = kind;
            b->carga_ou_canal_id = target;
            b->valor = valor;
        };
        step(scene, 1, base + 1, 80);
        step(scene, 101, 0, 1500);
        step(scene, 4, base + 50, base + 51);
        Tcenas *pauses = db.addScene(c);
        pauses->id = base + 61;
        pauses->key = 2;
        step(pauses, 101, 0, 1000);

        Tkeypad *keypad = db.addKeypad(c);
        keypad->tipo = 3;
        keypad->mac = 15;
        for (int k : {22, 12}) {
            Tkeypadkey *key = db.addKeypadKey(keypad);
            key->key = k;
            key->funcao = base + 60;
        }
        Tkeypad *access = db.addKeypad(c);
        access->tipo = 12;
        access->mac = 16;
        for (const QString &senha : {u"123456"_s, u"12345"_s}) {
            Tsenhakey *s = db.addKeypadPassword(access);
            s->senha = senha;
            s->ordem = access->lsenhakeys.Count();
            s->funcao = base + 60;
        }
    }
}

struct Recorded
{
    explicit Recorded(TransferTransport *wire = nullptr, Pacer *waits = nullptr) : page(wire, waits)
    {}

    TransferRecorder page;
    std::map<QString, std::unique_ptr<TransferRecorder>> workers;
    // The transfer's shared channel, never used: each central has its own worker recorder.
    TransferRecorder unused;

    // What one central was sent: the page's part for it, then its worker's.
    QList<TransferRecorder::Entry> of(const QString &ip) const
    {
        QList<TransferRecorder::Entry> list;
        for (const auto &e : page.entries()) {
            if (e.ip == ip)
                list.append(e);
        }
        if (auto it = workers.find(ip); it != workers.end())
            list += it->second->entries();
        return list;
    }
};

ConfigurationTransfer::Services transferServices(Recorded &r, UserInteraction &ui,
                                                 TransferTransport *wire, Pacer *waits,
                                                 bool threaded)
{
    return {.transport = r.unused,
            .pacer = r.unused,
            .ui = ui,
            .limit_channel_mvx = 8,
            .channelFor =
                [&r, wire, waits](TCentral *c) {
                    auto &recorder = r.workers[c->IP];
                    recorder = std::make_unique<TransferRecorder>(wire, waits);
                    return ConfigurationTransfer::Channel{*recorder, *recorder};
                },
            .threaded = threaded};
}

// Notes every connection request in the page's list, then passes it on to the real link;
// without one (the dry run) the request is only noted and granted.
class NotingLink final : public CentralLink
{
public:
    NotingLink(TransferRecorder &page, CentralLink *link) : m_page(page), m_link(link) {}

    void findCentrals() override
    {
        if (m_link)
            m_link->findCentrals();
    }
    void sendCommand(const QString &command, const QString &ip) override
    {
        if (m_link)
            m_link->sendCommand(command, ip);
    }
    void sendDatagram(const QByteArray &bytes, const QString &ip) override
    {
        if (m_link)
            m_link->sendDatagram(bytes, ip);
    }
    bool SolicitaConexao(TCentral *c) override
    {
        m_page.note(c->IP, TransferMessage::udp(CentralCommands::getConfigDataTcp()));
        asked.append(c);
        return !m_link || m_link->SolicitaConexao(c);
    }
    void SolicitaDesConexao(TCentral *c) override
    {
        if (m_link)
            m_link->SolicitaDesConexao(c);
    }
    void deactivateTcpServer() override
    {
        if (m_link)
            m_link->deactivateTcpServer();
    }
    bool Conectado() const override { return m_link && m_link->Conectado(); }
    bool substituicao() const override { return m_link && m_link->substituicao(); }
    void setSubstituicao(bool on) override
    {
        if (m_link)
            m_link->setSubstituicao(on);
    }

    QList<TCentral *> asked;

private:
    TransferRecorder &m_page;
    CentralLink *m_link;
};

// The conclusion workflow over the page's recorder, which sends and paces its messages.
ConclusionWorkflow::Services pageServices(RecordingUserInteraction &ui, Recorded &r,
                                          CentralLink &link, ConfigurationTransfer &transfer)
{
    return {ui, r.page, r.page, link, transfer};
}

void dryRun(Recorded &r)
{
    TBancoDados db;
    buildAccount(db);
    RecordingUserInteraction ui;
    const FixedClock clock(kNow);
    ConfigurationTransfer transfer(transferServices(r, ui, nullptr, nullptr, false), clock);
    NotingLink link(r.page, nullptr);
    NoConclusionView view;
    ConclusionWorkflow page(pageServices(ui, r, link, transfer), view, {});
    page.EnviarConfiguracoesClick(&db);
    for (TCentral *c : link.asked) {
        c->conectado = true;
        transfer.startWorker(c);
    }
}

struct LogLine
{
    QString transport, payload;
    QDateTime time;
};

QList<LogLine> simulatorLog(const QString &central)
{
    QFile file(qEnvironmentVariable("KIVO_CENTRALSIM_LOG"));
    QList<LogLine> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QJsonObject line = QJsonDocument::fromJson(raw).object();
        if (line.value(u"central"_s).toString() != central)
            continue;
        out.append({line.value(u"transport"_s).toString(),
                    line.contains(u"text"_s) ? line.value(u"text"_s).toString()
                                             : line.value(u"hex"_s).toString(),
                    QDateTime::fromString(line.value(u"time"_s).toString(), Qt::ISODateWithMs)});
    }
    return out;
}

QString payloadOf(const TransferRecorder::Entry &e)
{
    return e.text.isEmpty() ? e.hex : e.text;
}

} // namespace

// The conclusion page sends two marked centrals their configuration over the virtual LAN;
// each simulated central receives exactly the dry run's list for it, in order, spaced by
// at least the (scaled) nominal pauses.
TEST(TransferEndToEnd, ConclusionPageWritesTwoCentrals)
{
    if (qEnvironmentVariableIsEmpty("KIVO_NETLAB"))
        GTEST_FAIL() << "uses the installation's ports: run only through tools/netlab run-pc";

    Recorded dry;
    dryRun(dry);

    RecordingUserInteraction ui;
    TMainKivo kivo(LanEndpoints{}, ui, kSystemClock);
    ASSERT_TRUE(kivo.listenerOpen()) << kivo.listenerError().toStdString();
    Session session;
    TBancoDados &db = session.newDatabase({});
    buildAccount(db);

    LanTransferTransport wire(kivo);
    ScaledSleep workerWaits;
    ScaledEventLoop pageWaits;
    Recorded live(&wire, &pageWaits);
    const FixedClock clock(kNow);
    ConfigurationTransfer transfer(transferServices(live, ui, &wire, &workerWaits, true), clock);
    NoRfTableSender noRfTables;
    LanCentralLink lan(kivo, session, transfer, noRfTables);
    int finished = 0;
    QObject::connect(&transfer, &ConfigurationTransfer::workerFinished, [&] { ++finished; });

    NotingLink link(live.page, &lan);
    NoConclusionView view;
    ConclusionWorkflow page(pageServices(ui, live, link, transfer), view, {});
    page.EnviarConfiguracoesClick(&db);
    ASSERT_EQ(link.asked.size(), 2); // a listening failure would stop at the first
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }, 30000)) << finished;
    for (TCentral *c : db.lcentrais)
        EXPECT_EQ(c->objetivo, -1) << c->nome.toStdString();
    EXPECT_EQ(ui.statusTexts.first(), LB_AGUARDANDO_CONEXAO);

    for (const LabCentral &lab : centrals()) {
        SCOPED_TRACE(lab.name.toStdString());
        const QList<TransferRecorder::Entry> expected = dry.of(lab.ip);
        const QList<TransferRecorder::Entry> sent = live.of(lab.ip);
        ASSERT_GT(expected.size(), 20);
        QList<LogLine> log;
        ASSERT_TRUE(waitUntil(
            [&] {
                log = simulatorLog(lab.name);
                return log.size() >= expected.size();
            },
            5000))
            << log.size() << " of " << expected.size();
        ASSERT_EQ(log.size(), expected.size());
        ASSERT_EQ(sent.size(), expected.size());
        bool worker = false;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const auto &e = expected[i];
            EXPECT_EQ(log[i].transport, e.transport) << i;
            EXPECT_EQ(log[i].payload, payloadOf(e)) << i;
            EXPECT_EQ(sent[i].waitAfter, e.waitAfter) << i << " " << payloadOf(e).toStdString();
            if (e.transport == u"tcp"_s) {
                EXPECT_TRUE(sent[i].wire.endsWith(QByteArray("\0\r\n", 3))) << i;
            }
            // The pause after GET CONFIG DATA TCP is the page's own; the central's
            // connection and its worker run during it.
            if (payloadOf(e) == CentralCommands::getConfigDataTcp()) {
                worker = true;
                continue;
            }
            if (i + 1 < expected.size()) {
                const qint64 gap = log[i].time.msecsTo(log[i + 1].time);
                EXPECT_GE(gap + kJitterMs, e.waitAfter / kScale)
                    << i << " " << payloadOf(e).toStdString() << (worker ? " (worker)" : "");
            }
        }
    }
}
