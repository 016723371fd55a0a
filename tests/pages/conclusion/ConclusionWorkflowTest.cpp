#include "pages/conclusion/ConclusionWorkflow.h"
#include "app/Clock.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "lan/CentralLink.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "model/Session.h"
#include "pages/conclusion/ConclusionView.h"
#include "pages/devices/DevicesView.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/firmware/FirmwareCloud.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"
#include "tests/lan/transfer/TransferFixture.h"
#include "tests/pages/PagesFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingCentralLink.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;
using namespace TransferFixture;

namespace {

// The workers' clock message carries this time, so that two runs send the same.
const QDateTime kClockTime(QDate(2026, 3, 14), QTime(9, 30));

struct TimedBoxRecorder : RecordingUserInteraction
{
    struct Box
    {
        QString text, caption;
        int ms;
    };
    QList<Box> boxes;
    MessageAnswer showTimedMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                                   const QString &caption, int ms) override
    {
        boxes.append({text, caption, ms});
        const MessageAnswer answer = showMessage(text, icon, buttons, caption);
        messages.removeLast(); // kept in boxes, apart from the plain message boxes
        return answer;
    }
};

// The page's pauses run what is posted meanwhile at once, as the window's pauses do.
struct PostedEventsPacer : Pacer
{
    void wait(int) override { QCoreApplication::processEvents(); }
};

// Notes each connection request in the page's list; unless listening fails, the central
// connects once the request has returned, as over the LAN, and gets its worker. One at a
// ".99" address never connects.
class RequestingLink final : public CentralLink
{
public:
    RequestingLink(TransferRecorder &page, ConfigurationTransfer &transfer)
        : m_page(page), m_transfer(transfer)
    {}

    void findCentrals() override {}
    void sendCommand(const QString &, const QString &) override {}
    void sendDatagram(const QByteArray &, const QString &) override {}
    bool SolicitaConexao(TCentral *c) override
    {
        asked.append(c);
        if (!canListen)
            return false;
        m_page.send(c->IP, TransferMessage::udp(u"GET CONFIG DATA TCP"_s));
        if (!c->IP.endsWith(u".99"_s)) {
            QMetaObject::invokeMethod(
                this,
                [this, c] {
                    c->conectado = true;
                    m_transfer.startWorker(c);
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    void SolicitaDesConexao(TCentral *) override {}
    // As the LAN link does: the transfer knows which centrals its workers write.
    bool writingConfiguration(const TCentral *c) const override
    {
        return m_transfer.writingConfiguration(c);
    }
    void deactivateTcpServer() override {}
    bool Conectado() const override { return false; }
    bool substituicao() const override { return false; }
    void setSubstituicao(bool) override {}

    QList<TCentral *> asked;
    bool canListen = true;

private:
    TransferRecorder &m_page;
    ConfigurationTransfer &m_transfer;
};

struct Page
{
    TimedBoxRecorder ui;
    PostedEventsPacer events;
    // The load types and connection requests; what connected centrals were sent.
    TransferRecorder page{nullptr, &events};
    TransferRecorder worker;
    FixedClock clock{kClockTime};
    ConfigurationTransfer transfer{
        {.transport = worker, .pacer = worker, .ui = ui, .threaded = false}, clock};
    RequestingLink link{page, transfer};
    NoConclusionView view;
    ConclusionWorkflow sendPage{{ui, page, page, link, transfer}, view, {u"0"_s, 20}};
};

// Holds the worker's thread at its first pause after hold() until let go; from then on
// nothing is held. Pauses of the main thread never wait.
class HoldingPacer final : public Pacer
{
public:
    void wait(int) override
    {
        if (std::this_thread::get_id() == m_mainThread)
            return;
        std::unique_lock lock(m_mutex);
        if (!m_holdNext || m_free)
            return;
        m_holdNext = false;
        m_held = true;
        m_changed.wait(lock, [this] { return m_free; });
    }
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_holdNext = !m_held;
    }
    bool held()
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void letGo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_free = true;
        }
        m_changed.notify_all();
    }

private:
    const std::thread::id m_mainThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holdNext = false;
    bool m_held = false;
    bool m_free = false;
};

// The status texts reach the page on the main thread: the first showing of `moment`
// holds the worker at its next pause.
struct MomentUi : TimedBoxRecorder
{
    HoldingPacer *pacer = nullptr;
    QString moment;
    void setStatusText(const QString &text) override
    {
        TimedBoxRecorder::setStatusText(text);
        if (text == moment)
            pacer->hold();
    }
};

struct NoDevicesView final : DevicesView
{
    DeviceWaitEnd showDeviceWaitDialog() override { return DeviceWaitEnd::TimedOut; }
    void closeDeviceWaitDialog() override {}
    void makeScrollBoxDispositivos(bool) override {}
    void openKeypadDialog(TDispositivos *) override {}
    void openRemoteControls(Tiavs *) override {}
    void openRadioMotors(TDispositivos *) override {}
};

struct NoFirmwareCloud final : FirmwareCloud
{
    FirmwareOffer offer(const TCentral &, int, int) override { return {}; }
    bool tabelaRX(QString &) override { return false; }
};

// The conclusion page with its workers on threads of their own, and the other pages that
// start a transfer: "REGISTRAR NA CENTRAL" and the RF table of the firmware update.
struct ThreadedPages
{
    MomentUi ui;
    PostedEventsPacer events;
    TransferRecorder page{nullptr, &events};
    HoldingPacer pauses;
    TransferRecorder worker{nullptr, &pauses};
    FixedClock clock{kClockTime};
    ConfigurationTransfer transfer{{.transport = worker, .pacer = worker, .ui = ui}, clock};
    RequestingLink link{page, transfer};
    NoConclusionView view;
    ConclusionWorkflow sendPage{{ui, page, page, link, transfer}, view, {u"0"_s, 60000}};
    Session session;
    RunState state;
    NoSync sync;
    PageServices services{session, link, ui, events, state, sync, {}};
    NoDevicesView devicesView;
    DevicesWorkflow devices{services, devicesView};
    NoFirmwareCloud cloud;
    NoRfTableSender rfTables;
    FirmwareUpdateWorkflow firmware{services, cloud, rfTables};
};

void pumpFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

class ConclusionPage : public ::testing::Test
{
protected:
    void SetUp() override { useKeyNames(); }
    void TearDown() override { ClearMessages(); }

    TBancoDados db;
    TCentral *add(const QString &ip, bool marked)
    {
        TCentral *c = db.addCentral();
        c->IP = ip;
        c->mac = ip;
        c->indice = db.lcentrais.Count();
        c->enviar_configuracoes = marked;
        load(db, device(db, c, 2, 12), 1, 1, 1);
        return c;
    }
};

TEST_F(ConclusionPage, AnythingButYesSendsNothing)
{
    add(u"10.0.0.10"_s, true);
    for (MessageAnswer answer : {MessageAnswer::Timeout, MessageAnswer::No}) {
        Page p;
        p.ui.setNextAnswer(answer);
        p.sendPage.EnviarConfiguracoesClick(&db);
        ASSERT_EQ(p.ui.boxes.size(), 1);
        EXPECT_EQ(p.ui.boxes[0].text, u"MSG_DESEJA_ENVIAR_CONFIG"_s);
        EXPECT_EQ(p.ui.boxes[0].caption, u"MSG_NOME_SYS_KIVO"_s);
        EXPECT_EQ(p.ui.boxes[0].ms, 20000);
        EXPECT_TRUE(p.ui.statusTexts.isEmpty());
        EXPECT_TRUE(p.page.entries().isEmpty());
        EXPECT_EQ(db.lcentrais[0]->step, 0);
    }
}

// Every marked central in list order: its load types (500 ms each), step 1 to 11, the
// connection request and 2000 ms. Unmarked centrals are left alone.
TEST_F(ConclusionPage, MarkedCentralsAreAskedInOrder)
{
    TCentral *a = add(u"10.0.0.10"_s, true);
    TCentral *b = add(u"10.0.0.11"_s, false);
    TCentral *c = add(u"10.0.0.12"_s, true);
    Page p;
    p.sendPage.EnviarConfiguracoesClick(&db);
    EXPECT_EQ(p.ui.statusTexts.value(0), u"LB_AGUARDANDO_CONEXAO"_s);
    EXPECT_EQ(lines(p.page), (QStringList{u"udp CENTRAL%1 SEND ID%2 MAC%12 CHAN%1 = %251 / 500"_s,
                                          u"udp GET CONFIG DATA TCP / 2000"_s,
                                          u"udp CENTRAL%3 SEND ID%2 MAC%12 CHAN%1 = %251 / 500"_s,
                                          u"udp GET CONFIG DATA TCP / 2000"_s}));
    EXPECT_EQ(p.link.asked, (QList<TCentral *>{a, c}));
    EXPECT_EQ(b->step, 0);
    // Both connected and ran their whole sequence; the status followed the workers.
    EXPECT_EQ(a->objetivo, -1);
    EXPECT_EQ(c->objetivo, -1);
    EXPECT_EQ(p.ui.statusTexts.last(), u"LB_CONCLUIDO"_s);
    pumpFor(60);
    EXPECT_TRUE(p.ui.messages.isEmpty());
}

TEST_F(ConclusionPage, NoMarkedCentralOnlyShowsTheWaitingText)
{
    add(u"10.0.0.10"_s, false);
    Page p;
    p.sendPage.EnviarConfiguracoesClick(&db);
    EXPECT_EQ(p.ui.statusTexts, QStringList{u"LB_AGUARDANDO_CONEXAO"_s});
    EXPECT_TRUE(p.page.entries().isEmpty());
    pumpFor(60);
    EXPECT_TRUE(p.ui.messages.isEmpty());
}

// A central that never connects: the user is told once instead of waiting forever.
TEST_F(ConclusionPage, CentralThatNeverConnectsIsReportedOnce)
{
    add(u"10.0.0.10"_s, true);
    add(u"10.0.0.99"_s, true);
    Page p;
    p.sendPage.EnviarConfiguracoesClick(&db);
    pumpFor(100);
    ASSERT_EQ(p.ui.messages.size(), 1);
    EXPECT_EQ(p.ui.messages[0].text, u"LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE"_s);
    EXPECT_EQ(p.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(db.lcentrais[1]->objetivo, 11); // the request itself stands
}

// The program cannot listen for the centrals' connections: the first marked central got
// its load types but no request, the user is told once, and no further central is asked.
TEST_F(ConclusionPage, ListeningFailureStopsTheRequests)
{
    TCentral *a = add(u"10.0.0.10"_s, true);
    TCentral *b = add(u"10.0.0.11"_s, true);
    Page p;
    p.link.canListen = false;
    p.sendPage.EnviarConfiguracoesClick(&db);
    EXPECT_EQ(p.link.asked, QList<TCentral *>{a});
    EXPECT_EQ(lines(p.page), QStringList{u"udp CENTRAL%1 SEND ID%2 MAC%12 CHAN%1 = %251 / 500"_s});
    EXPECT_EQ(b->step, 0);
    EXPECT_TRUE(p.worker.entries().isEmpty());
    ASSERT_EQ(p.ui.messages.size(), 1);
    EXPECT_EQ(p.ui.messages[0].text, u"SISTEMA_MENSAGEM_ERRO_REG_DISP"_s);
    EXPECT_EQ(p.ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(p.ui.statusTexts, (QStringList{u"LB_AGUARDANDO_CONEXAO"_s, QString()}));
    // Nothing is waited for: no notice about centrals that never connected.
    pumpFor(60);
    EXPECT_EQ(p.ui.messages.size(), 1);
}

TEST(ConclusionPageCaption, FollowsTheSoftwareType)
{
    struct Case
    {
        QString type, caption;
        bool null;
    };
    useKeyNames();
    for (const Case &c :
         {Case{u"0"_s, u"MSG_NOME_SYS_KIVO"_s, false},
          Case{u"1"_s, u"MSG_NOME_SYS_CELORA"_s, false}, Case{u"2"_s, QString(), false}}) {
        TimedBoxRecorder ui;
        ui.setNextAnswer(MessageAnswer::No);
        SystemClock clock;
        TransferRecorder page, worker;
        ConfigurationTransfer transfer({.transport = worker, .pacer = worker, .ui = ui}, clock);
        RecordingCentralLink link;
        NoConclusionView view;
        ConclusionWorkflow workflow({ui, page, page, link, transfer}, view, {c.type});
        workflow.EnviarConfiguracoesClick(nullptr);
        ASSERT_EQ(ui.boxes.size(), 1);
        EXPECT_EQ(ui.boxes[0].caption, c.caption) << c.type.toStdString();
        // An empty caption, not the application title (a null one).
        EXPECT_EQ(ui.boxes[0].caption.isNull(), c.null) << c.type.toStdString();
    }
    ClearMessages();
}

// A second start reaches a central while its worker writes it, at several moments of the
// sequence: "ENVIAR CONFIGURAÇÕES" again, "REGISTRAR NA CENTRAL", or the firmware
// update's RF table. Each is refused with a message and changes nothing: the central
// gets exactly one whole transfer (its measures deleted twice and sent after the last
// deletion), concluded once, and the page's button stays disabled until it ends.
TEST_F(ConclusionPage, SecondStartWhileTheCentralIsWrittenIsRefused)
{
    TCentral *c = add(u"10.0.0.10"_s, true);
    c->nome = u"Sala"_s;
    load(db, device(db, c, 2, 13), 2, 1, 1, 1, 1); // a measured load
    MSG_CENTRAL_RECEBENDO_CONFIGURACAO = u"%1 recebendo"_s;
    // What one whole transfer sends, from the dry run.
    QStringList whole;
    {
        Page dry;
        dry.sendPage.EnviarConfiguracoesClick(&db);
        whole = lines(dry.worker);
    }
    const QStringList measures = whole.filter(u"MEASURE"_s);
    ASSERT_EQ(measures.size(), 3) << whole.join(u'\n').toStdString();
    ASSERT_TRUE(measures[2].startsWith(u"tcp CONFIG MEASURE"_s)) << measures[2].toStdString();

    const QStringList moments{u"LB_PREPARANDO_DISPOSITIVOS"_s, u"LB_CONFIGURANDO_MEDICOES"_s,
                              u"LB_DEFININDO_KEYPADS"_s, u"LB_AGUARDANDO_RECONEXAO"_s,
                              u"LB_SALVANDO_CONFIGURACOES"_s};
    const struct
    {
        const char *start;
        std::function<void(ThreadedPages &)> run;
    } starts[] = {
        {"ENVIAR CONFIGURAÇÕES",
         [this](ThreadedPages &p) { p.sendPage.EnviarConfiguracoesClick(&db); }},
        {"REGISTRAR NA CENTRAL", [](ThreadedPages &p) { p.devices.SalvarDispositivosClick(); }},
        {"RF table", [c](ThreadedPages &p) { p.firmware.processaTabelaRX(c, u"0A 1B"_s); }},
    };
    for (const auto &start : starts) {
        for (const QString &moment : moments) {
            SCOPED_TRACE(start.start + (u" at "_s + moment).toStdString());
            ThreadedPages p;
            const auto letGo = qScopeGuard([&p] { p.pauses.letGo(); });
            p.ui.pacer = &p.pauses;
            p.ui.moment = moment;
            p.session.current_central = c;
            QList<bool> sending;
            QObject::connect(&p.sendPage, &ConclusionWorkflow::sendingChanged,
                             [&sending](bool on) { sending.append(on); });

            p.sendPage.EnviarConfiguracoesClick(&db);
            QDeadlineTimer deadline(5000);
            while (!p.pauses.held() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            ASSERT_TRUE(p.pauses.held());
            EXPECT_TRUE(p.sendPage.sending());

            start.run(p);
            p.pauses.letGo();
            ASSERT_TRUE(p.transfer.waitForWorkers(10000));

            QStringList shown;
            for (const RecordingUserInteraction::Message &m : p.ui.messages)
                shown.append(m.text);
            EXPECT_EQ(shown.join(u" | "_s).toStdString(), "Sala recebendo");
            EXPECT_EQ(p.link.asked, QList<TCentral *>{c});
            EXPECT_EQ(lines(p.worker).join(u'\n').toStdString(), whole.join(u'\n').toStdString());
            EXPECT_EQ(p.ui.statusTexts.count(u"LB_CONCLUIDO"_s), 1);
            EXPECT_EQ(p.ui.statusTexts.last(), u"LB_CONCLUIDO"_s);
            EXPECT_EQ(c->objetivo, -1);
            EXPECT_FALSE(p.sendPage.sending());
            EXPECT_EQ(sending, (QList<bool>{true, false}));
        }
    }
}
