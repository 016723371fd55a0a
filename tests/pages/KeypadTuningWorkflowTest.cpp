#include "PagesFixture.h"

#include "app/Messages.h"
#include "model/DimmerCatalogue.h"
#include "pages/keypad/KeypadTuningWorkflow.h"
#include "pages/keypad/KeypadView.h"
#include "tests/support/TestPaths.h"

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
        MSG_CARGA_DIMMER_SEM_TIPO = u"Escolha o tipo da carga %1"_s;
        MSG_DIMMER_VALORES_ATUAIS = u"Atual: %1/%2"_s;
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
        lists = freshLists();
    }

    // The no-kind entry, two kinds, and a catalogue row no dimmer takes (past the level).
    static DimmerSelections freshLists()
    {
        return fillDimmerSelections(
            {{1, u"LED"_s, 20, 200}, {2, u"Halógena"_s, 10, 240}, {3, u"Quebrado"_s, 250, 10}},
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
    ASSERT_EQ(w->btnSalvarClick(lists, {1, 2, 1}), W::Save::Sent);
    w->tmrMensagemTimer();

    const QString off = u"CENTRAL%3 SEND ID%2 MAC%5 CHAN%1 = %0 CHAN%2 = %0@10.0.0.9"_s;
    EXPECT_EQ(link.commands,
              QStringList({u"FINE TUNE MAC%5 ID%2 CHAN%1 = %20 CHAN%2 = %10 SET%0@10.0.0.9"_s,
                           u"wait 200"_s,
                           u"SET DIMMER RANGE MAC%5 ID%2 CHAN%1 = %200 CHAN%2 = %240@10.0.0.9"_s,
                           u"SET DIMMER FADE%2 MAC%5 ID%2@10.0.0.9"_s, off, u"wait 2000"_s,
                           u"CENTRAL%3 SEND ID%2 MAC%5 CHAN%1 = %249 CHAN%2 = %249@10.0.0.9"_s,
                           u"wait 2000"_s, off, off, u"wait 2000"_s}));
    EXPECT_EQ(load(0)->offset, 20);
    EXPECT_EQ(load(0)->range, 200);
    EXPECT_EQ(load(1)->offset, 10);
    EXPECT_EQ(load(1)->range, 240);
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

    ASSERT_EQ(w->btnSalvarClick(lists, {1, 2, 1}), W::Save::Sent);
    qsizetype sent = link.commands.size();
    w->FormClose();
    w->FormClose();
    EXPECT_EQ(link.commands.mid(sent), QStringList{off});
    EXPECT_EQ(view.timerStops, 1);

    ASSERT_EQ(w->btnSalvarClick(lists, {1, 2, 1}), W::Save::Sent);
    w->tmrMensagemTimer();
    sent = link.commands.size();
    w->FormClose();
    EXPECT_EQ(link.commands.size(), sent);
}

// Both loads go out in every command, so a box left empty, on the entry for no kind or
// on values no dimmer takes would overwrite that load's tuning with values nobody chose:
// nothing is sent or stored, and the message names the load.
TEST_F(KeypadTuningWorkflowTest, AnEmptyOrInvalidKindIsRefusedAndNothingIsSent)
{
    struct Case
    {
        const char *what;
        W::Selection selection;
        QString message;
    };
    const Case cases[] = {
        {"nothing selected", {-1, -1, 1}, u"Escolha o tipo da carga 1"_s},
        {"second box empty", {1, -1, 1}, u"Escolha o tipo da carga 2"_s},
        {"first on the no-kind entry", {0, 1, 1}, u"Escolha o tipo da carga 1"_s},
        {"second past the level", {1, 3, 1}, u"Escolha o tipo da carga 2"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        auto w = workflow();
        EXPECT_EQ(w->btnSalvarClick(lists, c.selection), W::Save::Refused);
        EXPECT_TRUE(link.commands.isEmpty());
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(load(i)->modificado);
            EXPECT_EQ(load(i)->offset, 254);
            EXPECT_EQ(load(i)->dimming_speed, -1);
        }
        EXPECT_TRUE(view.informacao.isEmpty());
        EXPECT_EQ(view.timerStarts, 0);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.at(0).text, c.message);
        EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);
    }
}

TEST_F(KeypadTuningWorkflowTest, SelectionsWhenTheDialogShows)
{
    struct Case
    {
        const char *what;
        int offset1, range1, offset2, range2, speed;
        W::Selection expected;
    };
    // Boxes of 4 entries: the no-kind entry, the catalogue's three rows; a load's own
    // values come after them.
    const Case cases[] = {
        {"kinds and speed found", 20, 200, 10, 240, 3, {1, 2, 2}},
        {"no-kind values select the empty entry", 254, 0, 254, 0, -1, {0, 0, -1}},
        {"values of no kind are shown as they are", 21, 200, 10, 241, 9, {4, 4, -1}},
        {"values no dimmer takes leave no selection", 0, 0, 200, 60, 2, {-1, -1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        load(0)->offset = c.offset1;
        load(0)->range = c.range1;
        load(1)->offset = c.offset2;
        load(1)->range = c.range2;
        load(0)->dimming_speed = c.speed;
        DimmerSelections shown = freshLists();
        const W::Selection s = workflow()->FormShow(shown);
        EXPECT_EQ(s.carga1, c.expected.carga1);
        EXPECT_EQ(s.carga2, c.expected.carga2);
        EXPECT_EQ(s.velocidade, c.expected.velocidade);
        if (c.expected.carga1 == 4) {
            EXPECT_EQ(shown.cargas1.Items(4)->GetNome(), u"Atual: 21/200"_s);
            EXPECT_EQ(shown.cargas2.Items(4)->GetNome(), u"Atual: 10/241"_s);
        }
    }
}

// The demo account's keypad dimmer holds offsets and ranges that no kind of the shipped
// catalogue has: the dialog shows them, and saving without touching the boxes sends and
// keeps exactly them.
TEST_F(KeypadTuningWorkflowTest, TheAccountsTuningIsShownAndSavedAsItIs)
{
    load(0)->offset = 20;
    load(0)->range = 200;
    load(1)->offset = 30;
    load(1)->range = 180;
    DimmerSelections shipped = fillDimmerSelections(
        readDimmerCatalogueFile(TestPaths::dataDir() + u"/listas/cdsPropriedadesDimmer.xml"_s));
    auto w = workflow();
    const W::Selection s = w->FormShow(shipped);
    ASSERT_GE(s.carga1, 0);
    ASSERT_GE(s.carga2, 0);
    EXPECT_EQ(shipped.cargas1.Items(s.carga1)->GetNome(), u"Atual: 20/200"_s);
    EXPECT_EQ(shipped.cargas2.Items(s.carga2)->GetNome(), u"Atual: 30/180"_s);
    // Shown again, the dialog finds the same entries rather than adding more.
    const qsizetype entries = shipped.cargas1.Count();
    EXPECT_EQ(w->FormShow(shipped).carga1, s.carga1);
    EXPECT_EQ(shipped.cargas1.Count(), entries);

    ASSERT_EQ(w->btnSalvarClick(shipped, s), W::Save::Sent);
    EXPECT_EQ(link.commands.at(0),
              u"FINE TUNE MAC%5 ID%2 CHAN%1 = %20 CHAN%2 = %30 SET%0@10.0.0.9"_s);
    EXPECT_EQ(link.commands.at(2),
              u"SET DIMMER RANGE MAC%5 ID%2 CHAN%1 = %200 CHAN%2 = %180@10.0.0.9"_s);
    EXPECT_EQ(load(0)->range, 200);
    EXPECT_EQ(load(1)->offset, 30);
    EXPECT_EQ(load(1)->range, 180);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(KeypadTuningWorkflowTest, CentralNotOnTheLanStoresButDoesNotClaimSuccess)
{
    showroom()->IP.clear();
    auto w = workflow();
    EXPECT_EQ(w->btnSalvarClick(lists, {2, 1, 0}), W::Save::NotSent);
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
