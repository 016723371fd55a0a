#include "PagesFixture.h"

#include "app/Messages.h"
#include "pages/radio/RadioMotorsView.h"
#include "pages/radio/RadioMotorsWorkflow.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using W = RadioMotorsWorkflow;

// Records each rebuild of the channel tiles with its scrollToEnd flag instead of drawing.
class RecordingRadioView final : public RadioMotorsView
{
public:
    void makeScrollBoxCortinas(bool scrollToEnd) override { rebuilds.append(scrollToEnd); }
    QList<bool> rebuilds;
};

class RadioMotorsWorkflowTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // The texts carry %1 so the tests can see the central's name put in.
        MSG_COMPLETO_MVX = u"Transmissor completo"_s;
        MSG_CENTRAL_NAO_RESPONDEU = u"A central %1 não respondeu"_s;
        MSG_TRANSMISSOR_MVX_RECUSOU = u"A central %1 recusou"_s;
        // The central answers "REGISTER MVX" while a pairing waits for it, as transmitter
        // says (none: it is off).
        pacer.onWait = [this](int) {
            // Answers only when transmitterAnswer holds a value and the last command sent was a
            // REGISTER MVX. nullopt leaves the wait unanswered, as with a switched-off central.
            if (transmitterAnswer && !link.commands.isEmpty() &&
                link.commands.last().startsWith(u"REGISTER MVX@"_s))
                emit link.radioMotorAnswer(*transmitterAnswer);
        };
        // The FirstFreeChannel cases and the full-transmitter tests are built around this limit of
        // 16.
        state.settings.limit_channel_mvx = 16;
        state.settings.use_pre_wizard_mvx = true;
        showroom()->IP = u"10.0.0.9"_s;
        showroom()->ativo = true;
        transmitter = db.addDevice(showroom());
        transmitter->id = 70;
        transmitter->tipo = 10;
        transmitter->mac = 1;
        transmitter->nome = u"MVX"_s;
        session.current_central = showroom();
        session.current_dispositivo = transmitter;
    }

    // Each call builds a fresh workflow over the same recording view, with the brand set in the
    // settings and passed to services().
    std::unique_ptr<W> workflow(const QString &sistema = u"1"_s)
    {
        state.settings.sistema = sistema;
        return std::make_unique<W>(services(sistema), view);
    }

    // A channel record as the account or an earlier pairing leaves it.
    TCargas *channel(int canal, int id = 0, bool pendingDeletion = false)
    {
        TCargas *c = db.addLoad(transmitter);
        c->canal = canal;
        // A pending deletion keeps its record, with its id negated and modificado set; the tests
        // treat that as waiting for the upload.
        c->id = pendingDeletion ? -id : id;
        c->modificado = pendingDeletion;
        c->tipo_equipamento_mvx = W::Curtain;
        return c;
    }

    TDispositivos *transmitter = nullptr;
    RecordingRadioView view;
    std::optional<bool> transmitterAnswer = true;
};

// Each case starts from an empty channel list, and an expected 0 means no channel is free.
// Example: with live {1, 17, 40} and limit 16, both 17 and 40 fall outside 1..16, so 2 is the
// first gap.
TEST_F(RadioMotorsWorkflowTest, FirstFreeChannel)
{
    struct Case
    {
        const char *what;
        QList<int> live;
        QList<int> pending;
        int expected;
    };
    const Case cases[] = {
        {"empty", {}, {}, 1},
        {"gap", {1, 2, 4}, {}, 3},
        {"pending deletion frees its number", {1, 2}, {3}, 3},
        {"numbers above the limit ignored", {1, 17, 40}, {}, 2},
        {"full", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        transmitter->lcargas.Clear();
        for (int canal : c.live)
            channel(canal, 100 + canal);
        for (int canal : c.pending)
            channel(canal, 100 + canal, true);
        EXPECT_EQ(workflow()->GetCortinaMACID(), c.expected);
    }
}

// With channels 1, 2 and 4 taken, the first pairing fills 3. Once 3 has been added, the second
// pairing fills 5. Each new record has id 0 (not uploaded), is marked modified and takes the
// transmitter's mac and id.
TEST_F(RadioMotorsWorkflowTest, PairingThenTestCreatesTheRecordOnTheNextFreeChannels)
{
    channel(1, 11);
    channel(2, 12);
    channel(4, 14);
    auto w = workflow();
    for (int expected : {3, 5}) {
        w->TipoEquipamentoMVX = W::Lamp;
        w->pairOk();
        w->testOk();
        w->wizardClosed();
        TCargas *added = transmitter->lcargas.Items(transmitter->lcargas.Count() - 1);
        EXPECT_EQ(added->canal, expected);
        EXPECT_EQ(added->nome, u"MVX "_s + QString::number(expected));
        EXPECT_EQ(added->id, 0);
        EXPECT_EQ(added->mac, 1);
        EXPECT_EQ(added->tipo, 8);
        EXPECT_EQ(added->dispositivos_id, 70);
        EXPECT_EQ(added->dispositivo_pai, transmitter);
        EXPECT_EQ(added->tipo_equipamento_mvx, W::Lamp);
        EXPECT_EQ(added->icones_id, 605);
        EXPECT_TRUE(added->modificado);
    }
    // Each pairing sends REGISTER MVX to the central's IP, then the pairing command with the new
    // channel's number.
    EXPECT_EQ(link.commands,
              (QStringList{u"REGISTER MVX@10.0.0.9"_s, u"MVXMOTOR MAC%3 @10.0.0.9"_s,
                           u"REGISTER MVX@10.0.0.9"_s, u"MVXMOTOR MAC%5 @10.0.0.9"_s}));
    // Each time the wizard closes after a new channel, the tiles are rebuilt scrolled to the end.
    EXPECT_EQ(view.rebuilds, (QList<bool>{true, true}));
}

// Brand 1 picks the icon by channel type, brand 0 always uses 10, and brand 2 gets 0.
TEST_F(RadioMotorsWorkflowTest, IconOfANewChannelByBrandAndType)
{
    struct Case
    {
        QString sistema;
        int tipo;
        int icon;
    };
    const Case cases[] = {{u"1"_s, W::Curtain, 608},    {u"1"_s, W::Plug, 605},
                          {u"1"_s, W::Controller, 605}, {u"1"_s, W::Dimmer, 609},
                          {u"0"_s, W::Curtain, 10},     {u"0"_s, W::Lamp, 10},
                          {u"2"_s, W::Curtain, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sistema.toStdString() + " " + std::to_string(c.tipo));
        EXPECT_EQ(workflow(c.sistema)->createChannel(c.tipo)->icones_id, c.icon);
    }
}

TEST_F(RadioMotorsWorkflowTest, SoftwareTypeZeroNeverUsesTheChooser)
{
    // Brand 0 skips the chooser whatever the setting; brand 1 uses it only while
    // use_pre_wizard_mvx is on.
    EXPECT_FALSE(workflow(u"0"_s)->usesChooser());
    EXPECT_TRUE(workflow(u"1"_s)->usesChooser());
    state.settings.use_pre_wizard_mvx = false;
    EXPECT_FALSE(workflow(u"1"_s)->usesChooser());
}

TEST_F(RadioMotorsWorkflowTest, PairingAgainReusesTheChannelAndCreatesNothing)
{
    TCargas *seven = channel(7, 17);
    seven->tipo_equipamento_mvx = W::Plug;
    auto w = workflow();
    // prepareAddOther takes the equipment type from the chosen channel. The pairing then reuses
    // channel 7, and closing the wizard adds no record and clears pCargaTransfer.
    w->prepareAddOther(seven);
    EXPECT_EQ(w->TipoEquipamentoMVX, W::Plug);
    w->pairOk();
    w->testOk();
    EXPECT_EQ(link.commands,
              (QStringList{u"REGISTER MVX@10.0.0.9"_s, u"MVXMOTOR MAC%7 @10.0.0.9"_s}));
    EXPECT_EQ(transmitter->lcargas.Count(), 1);
    w->wizardClosed();
    EXPECT_EQ(w->pCargaTransfer, nullptr);
}

TEST_F(RadioMotorsWorkflowTest, TestCommandTexts)
{
    auto w = workflow();
    w->OrvinCortinaTest(3, W::Up);
    w->OrvinCortinaTest(12, W::Stop);
    w->OrvinCortinaTest(3, W::Down);
    // Per these texts, up is 250, stop 252 and down 251. ID%10 and MAC%1 match the transmitter's
    // tipo and mac.
    EXPECT_EQ(link.commands, (QStringList{u"MVXTEST ID%10 MAC%1 CHAN%3 = %250 @10.0.0.9"_s,
                                          u"MVXTEST ID%10 MAC%1 CHAN%12 = %252 @10.0.0.9"_s,
                                          u"MVXTEST ID%10 MAC%1 CHAN%3 = %251 @10.0.0.9"_s}));
}

TEST_F(RadioMotorsWorkflowTest, UnpairingSendsTheMovementTestThenRemovesTheChannel)
{
    TCargas *uploaded = channel(2, 42);
    TCargas *local = channel(5);
    auto w = workflow();

    // The unpair wizard sends the pairing command for channel 2, then the up, stop and down test
    // twice. The pacer records five waits of 1500 ms and one of 300 ms.
    w->prepareUnpair(uploaded);
    w->unpairOk();
    w->runMovementTest();
    w->executeApagarCortina();
    QStringList expected{u"MVXMOTOR MAC%2 @10.0.0.9"_s};
    for (int c : {250, 252, 251, 250, 252, 251})
        expected << u"MVXTEST ID%10 MAC%1 CHAN%2 = %"_s + QString::number(c) + u" @10.0.0.9"_s;
    EXPECT_EQ(link.commands, expected);
    EXPECT_EQ(pacer.waits(), (QList<int>{1500, 1500, 1500, 1500, 1500, 300}));
    // Uploaded: a deletion waiting for the upload, gone from the tiles.
    EXPECT_EQ(uploaded->id, -42);
    EXPECT_TRUE(uploaded->modificado);
    // The uploaded channel, now a pending deletion, is hidden from the tiles, so only the local
    // channel remains.
    EXPECT_EQ(w->channelsForTiles(), QList<TCargas *>{local});
    EXPECT_EQ(session.ptodelete, nullptr);

    // Never uploaded: removed at once.
    w->prepareUnpair(local);
    // A channel with id 0 was never uploaded, so it is removed from the list instead of being
    // marked.
    w->executeApagarCortina();
    EXPECT_EQ(transmitter->lcargas.Count(), 1);
    // Each deletion rebuilds the tiles without scrolling.
    EXPECT_EQ(view.rebuilds, (QList<bool>{false, false}));
}

TEST_F(RadioMotorsWorkflowTest, BulkAddCountsEveryRecordAndCreatesNothingWhenItDoesNotFit)
{
    // 14 live channels plus 1 pending deletion take 15 of 16 places, so two curtains do not fit.
    // Nothing is created, and the full-transmitter message shows once, with the Error icon and no
    // caption.
    for (int canal = 1; canal <= 14; ++canal)
        channel(canal, 100 + canal);
    channel(15, 115, true); // a pending deletion still takes a place
    auto w = workflow();
    W::BulkRequest two;
    two.curtain = true;
    two.quantity = 2;
    EXPECT_FALSE(w->addMany(two));
    EXPECT_EQ(transmitter->lcargas.Count(), 15);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"Transmissor completo"_s);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(ui.messages[0].caption.isEmpty());
    EXPECT_TRUE(link.commands.isEmpty());

    // A full transmitter: the dialog stays open without a message.
    channel(16, 116);
    W::BulkRequest one;
    one.plug = true;
    one.quantity = 1;
    // With all 16 places taken, addMany still fails, but the message count stays at 1.
    EXPECT_FALSE(w->addMany(one));
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(RadioMotorsWorkflowTest, PairingOnAFullTransmitterSendsAndCreatesNothing)
{
    for (int canal = 1; canal <= 16; ++canal)
        channel(canal, 100 + canal);
    auto w = workflow();
    // A transmitter with no free channel fails before REGISTER MVX is sent, and the test OK that
    // follows adds nothing.
    EXPECT_FALSE(w->pairOk());
    w->testOk();
    EXPECT_TRUE(link.commands.isEmpty());
    EXPECT_EQ(transmitter->lcargas.Count(), 16);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"Transmissor completo"_s);
}

// The pairing command is never answered, so the central's answer to "REGISTER MVX" is
// what shows that it is there: a central that is off (or whose transmitter refuses) gets
// no pairing, the user is told, and the test page's "OK" creates no channel. The wait for
// the answer is bounded.
TEST_F(RadioMotorsWorkflowTest, PairingWithACentralThatDoesNotAnswerSendsAndCreatesNothing)
{
    struct Case
    {
        const char *what;
        std::optional<bool> answer;
        QString message;
        qint64 waited;
    };
    // A silent central costs the whole TransmitterAnswerMs. A refusal arrives at the first wait
    // step, so only TransmitterAnswerStepMs passes.
    const Case cases[] = {
        {"switched off", std::nullopt, u"A central Showroom Kivo não respondeu"_s,
         W::TransmitterAnswerMs},
        {"transmitter refused", false, u"A central Showroom Kivo recusou"_s,
         W::TransmitterAnswerStepMs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The recordings are cleared for each case, because the fixture is shared across the loop.
        link.commands.clear();
        ui.messages.clear();
        pacer.clear();
        transmitterAnswer = c.answer;
        auto w = workflow();
        EXPECT_FALSE(w->pairOk());
        w->testOk();
        EXPECT_EQ(link.commands, QStringList{u"REGISTER MVX@10.0.0.9"_s});
        EXPECT_EQ(pacer.total(), c.waited);
        EXPECT_TRUE(transmitter->lcargas.isEmpty());
        EXPECT_TRUE(view.rebuilds.isEmpty());
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    }
}

TEST_F(RadioMotorsWorkflowTest, BulkAddFollowsTheTypeOrderAndStopsAtTheFirstMisfit)
{
    auto w = workflow();
    W::BulkRequest request;
    // Five of each type go in as curtains (1), controllers (34) and lamps (33), filling channels 1
    // to 15. That leaves one place, so five plugs do not fit, addMany stops there and one message
    // shows.
    request.curtain = request.controller = request.lamp = request.plug = true;
    request.quantity = 5;
    EXPECT_FALSE(w->addMany(request)); // 15 fit, the plugs do not
    QList<int> types;
    QList<int> canais;
    for (const TCargas *c : transmitter->lcargas) {
        types << c->tipo_equipamento_mvx;
        canais << c->canal;
    }
    EXPECT_EQ(types, (QList<int>{1, 1, 1, 1, 1, 34, 34, 34, 34, 34, 33, 33, 33, 33, 33}));
    EXPECT_EQ(canais.first(), 1);
    EXPECT_EQ(canais.last(), 15);
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(RadioMotorsWorkflowTest, NameFilterAndAddButtons)
{
    channel(1, 11)->nome = u"Sala 1"_s;
    channel(2, 12)->nome = u"Quarto 2"_s;
    channel(3, 13, true)->nome = u"Sala 3"_s;
    auto w = workflow();
    // " sala " matches "Sala 1" despite the spaces and the lower case. "Sala 3" is a pending
    // deletion and is not listed, and "*" lists both live channels.
    EXPECT_EQ(w->channelsForTiles(u" sala "_s).size(), 1);
    EXPECT_EQ(w->channelsForTiles(u"*"_s).size(), 2);
    EXPECT_EQ(w->liveChannelCount(), 2);
    EXPECT_TRUE(w->canAdd());
    EXPECT_TRUE(w->canAddMany());
    // canAdd turns false when the live channels reach the limit (2 of 2), and again when the
    // central is inactive.
    state.settings.limit_channel_mvx = 2;
    EXPECT_FALSE(w->canAdd());
    state.settings.limit_channel_mvx = 16;
    showroom()->ativo = false;
    EXPECT_FALSE(w->canAdd());
}

} // namespace
