/*
 * Tests the main-frame navigation and close flow without a real window. Each test builds one
 * MainFrameFlow on first use, from a RunState, a RecordingUserInteraction that stores pages, boxes
 * and wait texts, a VirtualPacer, and hooks that only append a label to `calls`. A test sets
 * pages, counters, flags and the next box answer, then calls a flow method. It then checks the
 * recorded pages, messages, waits and the exact order of the hook labels. The menu table of
 * SetParametros and the blank case of checkAdminCode are covered at the end.
 */
#include "ui/shell/MainFrameFlow.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "model/TParametros.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/VirtualPacer.h"
#include "ui/shell/AdminCode.h"
#include "ui/shell/MainPages.h"
#include "ui/shell/SetParametros.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A frame whose page changes land in the recorder and whose hooks log their calls.
class MainFrameFlowTest : public ::testing::Test
{
protected:
    // The message globals get known, non-empty texts so expectations can compare them; the
    // destructor pairs this with ClearMessages.
    MainFrameFlowTest()
    {
        MSG_SINCRONIZANDO = u"Sincronizando"_s;
        MSG_PROCURANDO_CENTRAIS = u"Procurando centrais"_s;
        MSG_MODIFICACOES_PENDENTES_SALVAMENTO = u"Salvar?"_s;
        MSG_SINCRONIZACAO_EXECUTANDO = u"Sincronização em andamento"_s;
        LB_CONFIRMAR_SAIDA_SEM_SYNC = u"Sair sem enviar?"_s;
    }
    ~MainFrameFlowTest() override { ClearMessages(); }

    // The flow is built lazily so a test can set state, ui.pages and counters first. The hooks
    // read the fixture's fields through `this` on every call, so later changes to modified,
    // needSync or page still count.
    MainFrameFlow &flow()
    {
        if (!m_flow) {
            MainFrameHooks hooks;
            // The current page is the last page sent to the recorder; the fixture's `page` field
            // answers only while nothing has been recorded. For example, after ui.pages =
            // {TabSheetIR}, `page` is ignored.
            hooks.currentPage = [this] { return ui.pages.isEmpty() ? page : ui.pages.last(); };
            hooks.GetQuantModified = [this] { return modified; };
            hooks.CountNeedSync = [this] { return needSync; };
            hooks.startSync = [this] {
                // The label records the direction held in bSyncVoltar when sync starts, so tests
                // can see which direction the flow chose.
                calls << (state.bSyncVoltar ? u"sync back"_s : u"sync forward"_s);
            };
            hooks.rebuildCentrais = [this] { calls << u"rebuild centrals"_s; };
            hooks.rebuildDispositivos = [this] { calls << u"rebuild devices"_s; };
            hooks.rebuildCameras = [this] { calls << u"rebuild cameras"_s; };
            hooks.deactivateTcpServer = [this] { calls << u"tcp off"_s; };
            hooks.searchCentrals = [this] { calls << u"search"_s; };
            hooks.startCentralSearchTimer = [this] { calls << u"search timer"_s; };
            hooks.clearSelections = [this] { calls << u"clear selections"_s; };
            hooks.openAdminCodeDialog = [this] { calls << u"admin dialog"_s; };
            hooks.destroyBrowser = [this] { calls << u"browser gone"_s; };
            hooks.resetFormColours = [this] { calls << u"colours"_s; };
            m_flow = std::make_unique<MainFrameFlow>(state, ui, pacer, std::move(hooks));
        }
        return *m_flow;
    }

    RunState state;
    RecordingUserInteraction ui;
    VirtualPacer pacer;
    QStringList calls;
    // Used as the current page only while the recorder holds no pages.
    int page = MainPages::TabSheetLogin;
    // These counters are returned by GetQuantModified and CountNeedSync; zero means nothing is
    // pending.
    int modified = 0;
    int needSync = 0;

private:
    // m_flow is declared last, so it is destroyed before the fields its hooks capture.
    std::unique_ptr<MainFrameFlow> m_flow;
};

TEST_F(MainFrameFlowTest, NavigationButtonsLeadToTheirPages)
{
    using namespace MainPages;
    struct Case
    {
        const char *button;
        int from;
        bool full;
        int to;
    };
    // Each row presses `button` on page `from` with full mode `full` and expects page `to`.
    // btnIRsVoltar appears twice: it goes to the centrals page normally and to the controls page
    // in full mode.
    const Case cases[] = {
        {"btnLoginCadastrese", TabSheetLogin, false, TabCadastro},
        {"btnLoginAtualizarCadastro", TabSheetLogin, false, tsAtualizarCadastro},
        {"btnCadastroVoltar", TabCadastro, false, TabSheetLogin},
        {"btnAtualizacaoVoltar", tsAtualizarCadastro, false, TabSheetLogin},
        {"btnCentraisVoltar", TabSheetCentrais, false, TabSheetLogin},
        {"btnDispositivosVoltar", TabSheetDispositivos, false, TabSheetCentrais},
        {"btnConclusaoInicio", TabSheetConclusao, false, TabSheetCentrais},
        {"btnCortinaVoltar", TabCortinas, true, TabSheetDispositivos},
        {"btnCameraInicio", TabCameras, false, TabSheetCentrais},
        {"btnControlesVoltar", TabSheetControles, true, TabSheetDispositivos},
        {"btnIRsAvancar", TabSheetIR, false, TabCameras},
        {"btnDispositivosAvancar", TabSheetDispositivos, false, TabCameras},
        {"btnIRsVoltar", TabSheetIR, false, TabSheetCentrais},
        {"btnIRsVoltar", TabSheetIR, true, TabSheetControles},
        {"btnConclusaoVoltar", TabSheetConclusao, true, TabSheetConfiguracoes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // The same flow is reused across rows; resetting the recorder to one page makes
        // currentPage return c.from.
        ui.pages = {c.from};
        state.settings.VersaoFull = c.full;
        ASSERT_TRUE(flow().navigate(QLatin1String(c.button)));
        EXPECT_EQ(ui.pages.last(), c.to);
    }
    // A button the flow does not know returns false, so the caller can handle it elsewhere.
    EXPECT_FALSE(flow().navigate(u"btnCentraisApagar"_s));
}

TEST_F(MainFrameFlowTest, BackToTheCentralsWithPendingChanges)
{
    ui.pages = {MainPages::TabSheetDispositivos};
    modified = 3;
    // With Cancel, the page stays, no hook runs and exactly one YesNoCancel box captioned
    // MSG_ATENCAO appears.
    ui.setNextAnswer(MessageAnswer::Cancel);
    flow().goCentrais();
    EXPECT_EQ(ui.pages.last(), MainPages::TabSheetDispositivos);
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(ui.messages[0].caption, MSG_ATENCAO);

    // With Yes, the pending changes are synced backwards under a 9000 ms wait text before the
    // browser goes and the centrals are rebuilt; the wait is hidden at the end.
    ui.setNextAnswer(MessageAnswer::Yes);
    flow().goCentrais();
    EXPECT_EQ(ui.waitTexts.last(), MSG_SINCRONIZANDO);
    EXPECT_EQ(ui.waitTimes.last(), 9000);
    EXPECT_EQ(calls, (QStringList{u"sync back"_s, u"browser gone"_s, u"rebuild centrals"_s}));
    EXPECT_EQ(ui.pages.last(), MainPages::TabSheetCentrais);
    EXPECT_FALSE(ui.waitVisible);

    calls.clear();
    // With No, sync is skipped and the central search timer starts under a 3000 ms search wait
    // text.
    ui.setNextAnswer(MessageAnswer::No);
    flow().goCentrais();
    EXPECT_EQ(calls, (QStringList{u"browser gone"_s, u"rebuild centrals"_s, u"search timer"_s}));
    EXPECT_EQ(ui.waitTexts.last(), MSG_PROCURANDO_CENTRAIS);
    EXPECT_EQ(ui.waitTimes.last(), 3000);
}

TEST_F(MainFrameFlowTest, PreviousPageButtonWaitsAndStopsTheTcpServer)
{
    ui.pages = {MainPages::TabSheetIR};
    // The 1000 ms wait goes to the virtual pacer, so the test does not sleep; the TCP server stop
    // is the first hook called.
    flow().PreviousPageButtonClick();
    EXPECT_EQ(pacer.waits(), QList<int>{1000});
    EXPECT_EQ(calls.first(), u"tcp off"_s);
}

TEST_F(MainFrameFlowTest, NextPageButtonStartsTheSweepOnlyWhenNoneRuns)
{
    // bCanClose false stands for a running sweep, so the flow shows an error and starts nothing.
    state.bCanClose = false;
    flow().NextPageButtonClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, MSG_SINCRONIZACAO_EXECUTANDO);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(calls.isEmpty());

    state.bCanClose = true;
    // bSyncVoltar is set beforehand, yet "sync forward" is logged, so NextPageButtonClick sets the
    // forward direction before startSync.
    state.bSyncVoltar = true;
    flow().NextPageButtonClick();
    EXPECT_EQ(calls, QStringList{u"sync forward"_s});
}

TEST_F(MainFrameFlowTest, CloseIsRefusedDuringASweepAndAskedWithUnsentChanges)
{
    state.bCanClose = false;
    EXPECT_FALSE(flow().FormCloseQuery());
    EXPECT_EQ(ui.messages.last().text, MSG_SINCRONIZACAO_EXECUTANDO);

    state.bCanClose = true;
    // With needSync still 0, closing is allowed and no question is added to the single earlier
    // box.
    EXPECT_TRUE(flow().FormCloseQuery());
    EXPECT_EQ(ui.messages.size(), 1);

    needSync = 2;
    // Only Yes allows closing; No and Cancel both keep the window open.
    for (const auto answer : {MessageAnswer::No, MessageAnswer::Cancel, MessageAnswer::Yes}) {
        ui.setNextAnswer(answer);
        EXPECT_EQ(flow().FormCloseQuery(), answer == MessageAnswer::Yes);
        EXPECT_EQ(ui.messages.last().text, LB_CONFIRMAR_SAIDA_SEM_SYNC);
        EXPECT_TRUE(ui.messages.last().caption.isEmpty());
        // The caption is an empty but non-null QString, which is not the same as a
        // default-constructed one.
        EXPECT_FALSE(ui.messages.last().caption.isNull());
    }
}

TEST_F(MainFrameFlowTest, HiddenKeySequenceOpensTheAdministratorDialog)
{
    // F11, F11, F7 arms the sequence: bF11 ends false and bF7 true, with no hook yet; the next F11
    // opens the dialog and clears both flags.
    flow().keyReleased(Qt::Key_F11);
    flow().keyReleased(Qt::Key_F11);
    flow().keyReleased(Qt::Key_F7);
    EXPECT_FALSE(flow().bF11);
    EXPECT_TRUE(flow().bF7);
    EXPECT_TRUE(calls.isEmpty());

    flow().keyReleased(Qt::Key_F11);
    EXPECT_EQ(calls, QStringList{u"admin dialog"_s});
    EXPECT_FALSE(flow().bF11);
    EXPECT_FALSE(flow().bF7);

    // Elsewhere F7 does nothing, F5 searches on the centrals page, Esc works everywhere.
    calls.clear();
    // `page` counts here because this test never recorded a page.
    page = MainPages::TabSheetCentrais;
    flow().keyReleased(Qt::Key_F7);
    // On the centrals page F7 does not arm the sequence.
    EXPECT_FALSE(flow().bF7);
    flow().keyReleased(Qt::Key_F5);
    flow().keyReleased(Qt::Key_Escape);
    EXPECT_EQ(calls, (QStringList{u"search"_s, u"clear selections"_s}));
}

// Rows 2 to 4 show the firmware item needs its alfa flag plus either full mode or the client flag;
// row 1 shows the client flag alone does nothing. Replace and order together turn on the device,
// MVX and central-ID items, while the central item follows full mode.
TEST(SetParametros, MenusFollowTheParametersAndTheFullMode)
{
    struct Case
    {
        bool firmware, clientFirmware, replace, order, full;
        MenuVisibility expected;
    };
    const Case cases[] = {
        {false, true, false, false, false, {false, false, false, false, false}},
        {true, false, false, false, true, {true, false, false, false, true}},
        {true, false, false, false, false, {false, false, false, false, false}},
        {true, true, false, false, false, {true, false, false, false, false}},
        {false, false, true, true, false, {false, true, true, true, false}},
    };
    for (const Case &c : cases) {
        // A fresh TParametros per row keeps the flags of one row out of the next.
        TParametros p;
        p.alfa_atualiza_firmware = c.firmware;
        p.cliente_atualiza_firmware = c.clientFirmware;
        p.alfa_substitui_dispositivo = c.replace;
        p.alfa_atualiza_ordem_central = c.order;
        const MenuVisibility m = SetParametros(p, c.full);
        EXPECT_EQ(m.pmiAtualizarFirmware, c.expected.pmiAtualizarFirmware);
        EXPECT_EQ(m.pmiSubstituirdispositivo, c.expected.pmiSubstituirdispositivo);
        EXPECT_EQ(m.pmiSubstituirMVX, c.expected.pmiSubstituirMVX);
        EXPECT_EQ(m.pmiAlterarIDCentral, c.expected.pmiAlterarIDCentral);
        EXPECT_EQ(m.pmiSubstituircentral, c.expected.pmiSubstituircentral);
    }
}

TEST(AdminCode, EmptyCodeClosesWithoutAskingTheService)
{
    RunState state;
    RecordingUserInteraction ui;
    bool asked = false;
    // A code of spaces only returns true without calling the service lambda or showing a box; the
    // lambda's return of 1 is never used.
    EXPECT_TRUE(checkAdminCode(
        u"   "_s,
        [&](const QString &, const QString &) {
            asked = true;
            return 1;
        },
        state, ui));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
