#include "pages/conclusion/ConclusionWorkflow.h"
#include "app/Clock.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "lan/CentralLink.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "pages/conclusion/ConclusionView.h"
#include "tests/lan/transfer/TransferFixture.h"
#include "tests/support/RecordingCentralLink.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TransferFixture;

namespace {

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
    SystemClock clock;
    ConfigurationTransfer transfer{
        {.transport = worker, .pacer = worker, .ui = ui, .threaded = false}, clock};
    RequestingLink link{page, transfer};
    NoConclusionView view;
    ConclusionWorkflow sendPage{{ui, page, page, link, transfer}, view, {u"0"_s, 20}};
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
