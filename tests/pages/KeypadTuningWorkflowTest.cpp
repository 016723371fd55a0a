#include "PagesFixture.h"

#include "app/Messages.h"
#include "model/DimmerCatalogue.h"
#include "pages/keypad/KeypadTuningWorkflow.h"
#include "pages/keypad/KeypadView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using W = KeypadTuningWorkflow;

class RecordingKeypadView final : public KeypadView
{
public:
    void showInformacao(const QString &text) override { informacao = text; }
    void hideInformacao() override { informacao.clear(); }
    void startMessageTimer() override { ++timerStarts; }
    void stopMessageTimer() override { ++timerStops; }
    QString informacao;
    int timerStarts = 0;
    int timerStops = 0;
};

// Writes each wait into the link's command list, so a test sees commands and their
// spacing in one sequence.
class InterleavingPacer final : public Pacer
{
public:
    explicit InterleavingPacer(QStringList &log) : m_log(log) {}
    void wait(int ms) override { m_log.append(u"wait "_s + QString::number(ms)); }

private:
    QStringList &m_log;
};

class KeypadTuningWorkflowTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        MSG_SALVO_COM_SUCESSO = u"Salvo com sucesso!"_s;
        LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE = u"Central fora da rede"_s;
        showroom()->indice = 3;
        showroom()->IP = u"10.0.0.9"_s;
        device = db.addDevice(showroom());
        device->id = 40;
        device->tipo = 2;
        device->mac = 5;
        for (int i = 0; i < 2; ++i) {
            TCargas *load = db.addLoad(device);
            load->id = 50 + i;
            load->offset = 254;
            load->range = 0;
        }
        lists = fillDimmerSelections({{1, u"LED"_s, 20, 200}, {2, u"Halógena"_s, 10, 240}},
                                     {u"Rápida"_s, u"Normal"_s, u"Lenta"_s, u"Muito lenta"_s});
    }

    std::unique_ptr<W> workflow()
    {
        PageServices s = services();
        auto w = std::make_unique<W>(
            PageServices{s.session, s.link, s.ui, pacer, s.state, s.sync, {}}, view);
        w->dispositivo = device;
        return w;
    }

    TCargas *load(int i) { return device->lcargas.Items(i); }

    TDispositivos *device = nullptr;
    DimmerSelections lists;
    RecordingKeypadView view;
    InterleavingPacer pacer{link.commands};
};

TEST_F(KeypadTuningWorkflowTest, SaveAndTestSendsTheSettingsInOrderWithTheirWaits)
{
    auto w = workflow();
    ASSERT_TRUE(w->btnSalvarClick(lists, {1, 0, 1}));
    w->tmrMensagemTimer();

    const QString off = u"CENTRAL%3 SEND ID%2 MAC%5 CHAN%1 = %0 CHAN%2 = %0@10.0.0.9"_s;
    EXPECT_EQ(link.commands,
              QStringList({u"FINE TUNE MAC%5 ID%2 CHAN%1 = %20 CHAN%2 = %254 SET%0@10.0.0.9"_s,
                           u"wait 200"_s,
                           u"SET DIMMER RANGE MAC%5 ID%2 CHAN%1 = %200 CHAN%2 = %0@10.0.0.9"_s,
                           u"SET DIMMER FADE%2 MAC%5 ID%2@10.0.0.9"_s, off, u"wait 2000"_s,
                           u"CENTRAL%3 SEND ID%2 MAC%5 CHAN%1 = %249 CHAN%2 = %249@10.0.0.9"_s,
                           u"wait 2000"_s, off, off, u"wait 2000"_s}));
    // The first load takes the chosen kind, the second was on the no-kind entry.
    EXPECT_EQ(load(0)->offset, 20);
    EXPECT_EQ(load(0)->range, 200);
    EXPECT_EQ(load(1)->offset, 254);
    EXPECT_EQ(load(1)->range, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(load(i)->dimming_speed, 2);
        EXPECT_TRUE(load(i)->modificado);
    }
    EXPECT_EQ(view.timerStarts, 1);
    EXPECT_EQ(view.timerStops, 1);
    EXPECT_TRUE(view.informacao.isEmpty()); // hidden again by the timer
}

// The dialog goes with its message timer: closing before the timer has run sends the
// timer's last command at once, and only once; closing after it sends nothing.
TEST_F(KeypadTuningWorkflowTest, ClosingSendsTheMessageTimersCommandOnlyWhileItIsDue)
{
    const QString off = u"CENTRAL%3 SEND ID%2 MAC%5 CHAN%1 = %0 CHAN%2 = %0@10.0.0.9"_s;
    auto w = workflow();
    w->FormClose();
    EXPECT_TRUE(link.commands.isEmpty());

    ASSERT_TRUE(w->btnSalvarClick(lists, {1, 0, 1}));
    qsizetype sent = link.commands.size();
    w->FormClose();
    w->FormClose();
    EXPECT_EQ(link.commands.mid(sent), QStringList{off});
    EXPECT_EQ(view.timerStops, 1);

    ASSERT_TRUE(w->btnSalvarClick(lists, {1, 0, 1}));
    w->tmrMensagemTimer();
    sent = link.commands.size();
    w->FormClose();
    EXPECT_EQ(link.commands.size(), sent);
}

TEST_F(KeypadTuningWorkflowTest, BoxesWithoutSelection)
{
    auto w = workflow();
    ASSERT_TRUE(w->btnSalvarClick(lists, {-1, -1, -1}));
    EXPECT_EQ(link.commands.at(0),
              u"FINE TUNE MAC%5 ID%2 CHAN%1 = %254 CHAN%2 = %254 SET%0@10.0.0.9"_s);
    EXPECT_EQ(link.commands.at(2),
              u"SET DIMMER RANGE MAC%5 ID%2 CHAN%1 = %0 CHAN%2 = %0@10.0.0.9"_s);
    EXPECT_TRUE(link.commands.filter(u"FADE"_s).isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(load(i)->modificado);
        EXPECT_EQ(load(i)->dimming_speed, -1);
    }
    EXPECT_EQ(view.informacao, u"Salvo com sucesso!"_s);
}

TEST_F(KeypadTuningWorkflowTest, SelectionsWhenTheDialogShows)
{
    struct Case
    {
        const char *what;
        int offset1, range1, offset2, range2, speed;
        W::Selection expected;
    };
    const Case cases[] = {
        {"kinds and speed found", 20, 200, 10, 240, 3, {1, 2, 2}},
        {"no-kind values select the empty entry", 254, 0, 254, 0, -1, {0, 0, -1}},
        {"no match leaves no selection", 21, 200, 10, 241, 9, {-1, -1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        load(0)->offset = c.offset1;
        load(0)->range = c.range1;
        load(1)->offset = c.offset2;
        load(1)->range = c.range2;
        load(0)->dimming_speed = c.speed;
        const W::Selection s = workflow()->FormShow(lists);
        EXPECT_EQ(s.carga1, c.expected.carga1);
        EXPECT_EQ(s.carga2, c.expected.carga2);
        EXPECT_EQ(s.velocidade, c.expected.velocidade);
    }
}

TEST_F(KeypadTuningWorkflowTest, CentralNotOnTheLanStoresButDoesNotClaimSuccess)
{
    showroom()->IP.clear();
    auto w = workflow();
    EXPECT_FALSE(w->btnSalvarClick(lists, {2, 1, 0}));
    EXPECT_TRUE(link.commands.isEmpty());
    EXPECT_EQ(load(0)->offset, 10);
    EXPECT_EQ(load(1)->offset, 20);
    EXPECT_EQ(load(0)->dimming_speed, 1);
    EXPECT_TRUE(view.informacao.isEmpty());
    EXPECT_EQ(view.timerStarts, 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Central fora da rede"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);
}

} // namespace
