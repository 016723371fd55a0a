/*
 * Tests for the main frame's flow: where each navigation action leads, what happens to pending
 * changes when leaving a page or closing, the background upload sweep, and the hidden key
 * sequence, plus the menu visibility from the parameters and the empty admin code. The fixture is
 * both the flow's frame view and its sync window, so page changes land in the recording user
 * interaction and the other calls in `calls`. The flow and its upload sweep are built lazily by
 * `flow()`. Uploads go to one of two sync services, picked each time a service is made.
 */
#include "pages/frame/MainFrameFlow.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "cloud/UploadSync.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "model/SyncService.h"
#include "model/TParametros.h"
#include "pages/frame/AdminCode.h"
#include "pages/frame/FrameView.h"
#include "pages/frame/MainPages.h"
#include "pages/frame/SetParametros.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/RecordingCentralLink.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/VirtualPacer.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A record upload that must not happen.
class NoUploads final : public SyncService
{
public:
    // Reports the upload as a test failure and answers 0, so a sweep that finds something to
    // upload in a test that expects none shows up at once.
    int call(const QString &operation, const QVariantList &) override
    {
        ADD_FAILURE() << "unexpected upload " << operation.toStdString();
        return 0;
    }
    QString Nome_Usuario() const override { return {}; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 0; }
};

// A service that takes every upload, answering a new id each time; with a gate, each call
// waits for it to open first.
class AcceptedUploads final : public SyncService
{
public:
    // The log and flag are the fixture's own; with a null gate every call goes through at once.
    AcceptedUploads(QStringList &log, std::binary_semaphore *gate, std::atomic<bool> &waiting)
        : m_log(log), m_gate(gate), m_waiting(waiting)
    {}
    int call(const QString &operation, const QVariantList &) override
    {
        // The flag is set before blocking so a test can see through `waitUntil` that a call is
        // out. Acquiring and then releasing puts the token back, so one `release()` by the test
        // lets this call and every later one through.
        if (m_gate) {
            m_waiting = true;
            m_gate->acquire();
            m_gate->release();
        }
        // The answered id is the log's size after appending, so the first upload gets 1, the
        // second 2 and the third 3: each call gets a different id.
        m_log << operation;
        return int(m_log.size());
    }
    QString Nome_Usuario() const override { return {}; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 5; }

private:
    QStringList &m_log;
    std::binary_semaphore *m_gate;
    std::atomic<bool> &m_waiting;
};

// A frame whose page changes land in the recorder and whose window logs the calls it
// gets; the uploads are the real sweeps over a session without anything to upload
// unless a test marks records.
class MainFrameFlowTest : public ::testing::Test, public FrameView, public SyncWindow
{
protected:
    // The message texts are set to short known strings so the assertions can compare them. Each
    // session change signal is logged into `calls`; a search wanted later is logged as "search
    // timer", an immediate one as "search".
    MainFrameFlowTest()
    {
        MSG_SINCRONIZANDO = u"Sincronizando"_s;
        MSG_PROCURANDO_CENTRAIS = u"Procurando centrais"_s;
        MSG_MODIFICACOES_PENDENTES_SALVAMENTO = u"Salvar?"_s;
        MSG_SINCRONIZACAO_EXECUTANDO = u"Sincronização em andamento"_s;
        LB_CONFIRMAR_SAIDA_SEM_SYNC = u"Sair sem enviar?"_s;
        MSG_SALVO_COM_SUCESSO = u"Salvo"_s;
        MSG_ALTERACOES_GUARDADAS = u"%1 guardadas"_s;
        // Making it the current central puts the devices added by `modify()` under the central
        // that the upload context's getter returns.
        central = db.addCentral();
        session.current_central = central;
        // What the pages are told to refresh or look for.
        SessionChanges &changes = session.changes;
        QObject::connect(&changes, &SessionChanges::centralsChanged,
                         [this] { calls << u"rebuild centrals"_s; });
        QObject::connect(&changes, &SessionChanges::devicesChanged,
                         [this] { calls << u"rebuild devices"_s; });
        QObject::connect(&changes, &SessionChanges::camerasChanged,
                         [this] { calls << u"rebuild cameras"_s; });
        QObject::connect(&changes, &SessionChanges::centralsSearchWanted, [this](bool later) {
            calls << (later ? u"search timer"_s : u"search"_s);
        });
    }
    ~MainFrameFlowTest() override { ClearMessages(); }

    // Built on the first call only, so a test can set `changesKept` before the flow exists; later
    // calls return the same flow. The service factory reads `acceptUploads` each time it runs, so
    // switching it in the middle of a test affects only later sweeps.
    MainFrameFlow &flow()
    {
        if (!m_flow) {
            m_upload = std::make_unique<UploadSync>(
                UploadSync::Context{ui,
                                    *this,
                                    state.bCanClose,
                                    state.bSyncVoltar,
                                    [this] { return session.current_central; },
                                    [this] { return session.holdDatabase(); },
                                    [this]() -> std::unique_ptr<SyncService> {
                                        // The gate pointer and waiting flag are handed over on
                                        // every service made, so setting `uploadGate` before the
                                        // sweep is enough.
                                        if (acceptUploads)
                                            return std::make_unique<AcceptedUploads>(
                                                uploads, uploadGate, uploadWaiting);
                                        return std::make_unique<NoUploads>();
                                    },
                                    {}});
            m_flow = std::make_unique<MainFrameFlow>(state, session, ui, pacer, link, *m_upload,
                                                     *this, changesKept);
        }
        return *m_flow;
    }

    // n modified devices of the current central.
    void modify(int n)
    {
        // Each added device is marked modified, which is what the sweeps upload and what the close
        // and leave questions count.
        for (int i = 0; i < n; ++i)
            db.addDevice(central)->modificado = true;
    }

    // The shipped pages' ids are their places.
    int currentPage() const override { return ui.pages.isEmpty() ? page : ui.pages.last(); }
    // `currentPage()` is the last page the recorder got, or `page` while the recorder has none;
    // the keys test relies on that fallback to move to the centrals page without navigating.
    int currentIndex() const override { return currentPage(); }
    int pageCount() const override { return 12; }
    int pageIdAt(int index) const override { return index; }
    void clearSelections() override { calls << u"clear selections"_s; }
    void openAdminCodeDialog() override { calls << u"admin dialog"_s; }
    void afterAdminCodeDialog() override {}
    // Logged as separate entries, so a background sync shows as "progress shown" followed by
    // "progress hidden".
    void setSyncProgressVisible(bool visible) override
    {
        calls << (visible ? u"progress shown"_s : u"progress hidden"_s);
    }

    RunState state;
    Session session;
    TBancoDados &db = session.newDatabase({});
    TCentral *central = nullptr;
    RecordingCentralLink link;
    RecordingUserInteraction ui;
    VirtualPacer pacer;
    QStringList calls;
    // Only read while `ui.pages` is empty.
    int page = MainPages::TabSheetLogin;
    bool acceptUploads = false; // else any upload fails the test
    // What the flow is made with: whether the journal keeps the changes (none by default).
    std::function<bool()> changesKept;
    QStringList uploads;
    std::binary_semaphore *uploadGate = nullptr; // the uploads wait for it when set
    std::atomic<bool> uploadWaiting{false};      // an upload waits for the gate

private:
    std::unique_ptr<UploadSync> m_upload;
    std::unique_ptr<MainFrameFlow> m_flow;
};

// Where each way of moving leads from the page of a button that carries it (the buttons
// are the pages' own: `PageNavigationTest` checks which button carries what).
TEST_F(MainFrameFlowTest, NavigationButtonsLeadToTheirPages)
{
    using namespace MainPages;
    using A = NavigationAction;
    // `from` is the page the action starts on, `full` the full mode, `to` the page expected after
    // the action.
    struct Case
    {
        const char *button; // a button that carries the action
        A action;
        int from;
        bool full;
        int to;
    };
    const Case cases[] = {
        {"btnLoginCadastrese", A::ShowCadastro, TabSheetLogin, false, TabCadastro},
        {"btnLoginAtualizarCadastro", A::ShowAtualizacao, TabSheetLogin, false,
         tsAtualizarCadastro},
        {"btnCadastroVoltar", A::BackToLogin, TabCadastro, false, TabSheetLogin},
        {"btnAtualizacaoVoltar", A::BackToLogin, tsAtualizarCadastro, false, TabSheetLogin},
        {"btnCentraisVoltar", A::PreviousPage, TabSheetCentrais, false, TabSheetLogin},
        {"btnDispositivosVoltar", A::GoCentrais, TabSheetDispositivos, false, TabSheetCentrais},
        {"btnConclusaoInicio", A::GoCentrais, TabSheetConclusao, false, TabSheetCentrais},
        {"btnCortinaVoltar", A::GoDispositivos, TabCortinas, true, TabSheetDispositivos},
        {"btnCameraInicio", A::GoDispositivos, TabCameras, false, TabSheetCentrais},
        {"btnControlesVoltar", A::GoDispositivos, TabSheetControles, true, TabSheetDispositivos},
        {"btnIRsAvancar", A::GoCameras, TabSheetIR, false, TabCameras},
        {"btnDispositivosAvancar", A::GoCameras, TabSheetDispositivos, false, TabCameras},
        {"btnIRsVoltar", A::PreviousPageButton, TabSheetIR, false, TabSheetCentrais},
        {"btnIRsVoltar", A::PreviousPageButton, TabSheetIR, true, TabSheetControles},
        {"btnConclusaoVoltar", A::PreviousPageButton, TabSheetConclusao, true,
         TabSheetConfiguracoes},
    };
    // Each case starts from a recorder holding only its start page. For example, `btnIRsVoltar`
    // from the IR page goes to the centrals page when not full and to the controls page when full.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        ui.pages = {c.from};
        state.VersaoFull = c.full;
        flow().run(c.action);
        EXPECT_EQ(ui.pages.last(), c.to);
    }
}

// Cancel leaves the page, logs nothing and asks one Yes/No/Cancel question under the attention
// caption. Yes shows the centrals page and a 9000 ms "syncing" pop-up before the sweep runs; the
// sweep runs on the next event loop pass. No rebuilds the centrals and asks for a later search
// behind a 3000 ms pop-up.
TEST_F(MainFrameFlowTest, BackToTheCentralsWithPendingChanges)
{
    ui.pages = {MainPages::TabSheetDispositivos};
    modify(3);
    ui.setNextAnswer(MessageAnswer::Cancel);
    flow().goCentrais();
    EXPECT_EQ(ui.pages.last(), MainPages::TabSheetDispositivos);
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(ui.messages[0].caption, MSG_ATENCAO);

    // Yes: the centrals page shows behind the pop-up, which the sweep closes at its end.
    acceptUploads = true;
    ui.setNextAnswer(MessageAnswer::Yes);
    flow().goCentrais();
    EXPECT_EQ(ui.waitTexts.last(), MSG_SINCRONIZANDO);
    EXPECT_EQ(ui.waitTimes.last(), 9000);
    EXPECT_TRUE(state.bSyncVoltar);
    EXPECT_EQ(calls, QStringList{u"rebuild centrals"_s});
    EXPECT_EQ(ui.pages.last(), MainPages::TabSheetCentrais);
    EXPECT_TRUE(ui.waitVisible);
    EXPECT_EQ(ui.waitCloses, 0);
    // Runs the queued sweep: three uploads, one for each modified device, after which the pop-up
    // is closed exactly once.
    QCoreApplication::processEvents();
    EXPECT_EQ(uploads.size(), 3);
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_EQ(ui.waitCloses, 1);
    // The Cancel question and the Yes question; an upload error would have added a third.
    EXPECT_EQ(ui.messages.size(), 2); // the two questions, no error
    EXPECT_EQ(ui.pages.last(), MainPages::TabSheetCentrais);

    calls.clear();
    ui.setNextAnswer(MessageAnswer::No);
    flow().goCentrais();
    EXPECT_EQ(calls, (QStringList{u"rebuild centrals"_s, u"search timer"_s}));
    EXPECT_EQ(ui.waitTexts.last(), MSG_PROCURANDO_CENTRAIS);
    EXPECT_EQ(ui.waitTimes.last(), 3000);
}

// From the IR page the button makes the pacer record a single 1000 ms wait and stops the link's
// TCP server once.
TEST_F(MainFrameFlowTest, PreviousPageButtonWaitsAndStopsTheTcpServer)
{
    ui.pages = {MainPages::TabSheetIR};
    flow().PreviousPageButtonClick();
    EXPECT_EQ(pacer.waits(), QList<int>{1000});
    EXPECT_EQ(link.tcpServerStops, 1);
}

// While a sweep runs (`bCanClose` false), the click only shows an error. Otherwise `bSyncVoltar`
// is cleared at once, but the page stays unchanged until the event loop runs the sweep, which then
// moves to the configuration page.
TEST_F(MainFrameFlowTest, NextPageButtonStartsTheSweepOnlyWhenNoneRuns)
{
    state.bCanClose = false;
    flow().NextPageButtonClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, MSG_SINCRONIZACAO_EXECUTANDO);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(calls.isEmpty());

    // The sweep runs once the click has been handled, then moves on to the web page.
    state.bCanClose = true;
    state.bSyncVoltar = true;
    flow().NextPageButtonClick();
    EXPECT_FALSE(state.bSyncVoltar);
    EXPECT_TRUE(ui.pages.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.pages, QList<int>{MainPages::TabSheetConfiguracoes});
}

// The session has nothing modified, so `NoUploads` is never called. The success message comes from
// the background, hence the wait. Each press shows and hides the progress and leaves `bCanClose`
// true again.
TEST_F(MainFrameFlowTest, SyncButtonsUploadInTheBackground)
{
    // Each of the item pages' SYNC buttons.
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(press);
        calls.clear();
        ui.messages.clear();
        flow().run(NavigationAction::Sync);
        waitUntil([this] { return !ui.messages.isEmpty(); });
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, MSG_SALVO_COM_SUCESSO);
        EXPECT_EQ(calls, (QStringList{u"progress shown"_s, u"progress hidden"_s}));
        EXPECT_TRUE(state.bCanClose);
    }
}

// Logging in again, twice, while a background sweep's call is out replaces the account's
// database each time: the records the sweep uploads must outlive both.
TEST_F(MainFrameFlowTest, ABackgroundSweepKeepsItsRecordsThroughNewLogins)
{
    // The gate starts closed, so the first upload blocks until the test releases it.
    acceptUploads = true;
    std::binary_semaphore gate{0};
    uploadGate = &gate;
    modify(3);
    const QList<TDispositivos *> devices(central->ldispositivos.begin(),
                                         central->ldispositivos.end());
    const std::shared_ptr<void> looked = session.holdDatabase(); // for the checks below
    flow().run(NavigationAction::Sync);
    ASSERT_TRUE(waitUntil([this] { return uploadWaiting.load(); }));
    // The count of 3 shows that something besides this test's handle holds the database while the
    // call is out.
    EXPECT_EQ(looked.use_count(), 3);
    EXPECT_TRUE(session.databaseHeld());
    // Two new logins replace the session's database while the upload is blocked. The single
    // release then lets all three uploads through, because each call puts the token back.
    session.newDatabase({});
    session.newDatabase({});
    gate.release();

    ASSERT_TRUE(waitUntil([this] { return !ui.messages.isEmpty(); }));
    EXPECT_EQ(ui.messages.last().text, MSG_SALVO_COM_SUCESSO);
    EXPECT_EQ(uploads.size(), 3);
    // The device pointers are still valid because `looked` keeps the old database alive, and the
    // sweep has cleared their modified marks.
    for (const TDispositivos *d : devices)
        EXPECT_FALSE(d->modificado);
    // Back to 1 means only this test's handle remains.
    ASSERT_TRUE(waitUntil([&] { return looked.use_count() == 1; })); // the sweep let go
}

// During a sweep, closing is refused with an error. With nothing modified it closes without a
// question, so the message count stays 1. With changes it asks a Yes/No question whose answer
// decides the result.
TEST_F(MainFrameFlowTest, CloseIsRefusedDuringASweepAndAskedWithUnsentChanges)
{
    state.bCanClose = false;
    EXPECT_FALSE(flow().FormCloseQuery());
    EXPECT_EQ(ui.messages.last().text, MSG_SINCRONIZACAO_EXECUTANDO);

    state.bCanClose = true;
    EXPECT_TRUE(flow().FormCloseQuery());
    EXPECT_EQ(ui.messages.size(), 1);

    // Yes closes, No stays: no third button that would do the same as No.
    modify(2);
    for (const auto answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        ui.setNextAnswer(answer);
        EXPECT_EQ(flow().FormCloseQuery(), answer == MessageAnswer::Yes);
        EXPECT_EQ(ui.messages.last().text, LB_CONFIRMAR_SAIDA_SEM_SYNC);
        EXPECT_EQ(ui.messages.last().buttons, MessageButtons::YesNo);
        EXPECT_TRUE(ui.messages.last().caption.isEmpty());
        // The caption must be an empty but non-null QString; the pair of checks keeps that
        // distinction.
        EXPECT_FALSE(ui.messages.last().caption.isNull());
    }
}

// With the journal of pending changes written, closing says the changes are kept for the
// next login instead of asking whether to lose them; without it, it asks as before.
TEST_F(MainFrameFlowTest, CloseWithAJournalSaysTheChangesAreKept)
{
    // The lambda captures `journaled` by reference, so flipping the flag changes the flow's answer
    // without rebuilding the flow. With two modified devices, the closing message becomes "2
    // guardadas", with only an OK button, and closing goes ahead.
    state.bCanClose = true;
    modify(2);
    bool journaled = true;
    changesKept = [&journaled] { return journaled; };
    EXPECT_TRUE(flow().FormCloseQuery());
    EXPECT_EQ(ui.messages.last().text, MSG_ALTERACOES_GUARDADAS.arg(2));
    EXPECT_EQ(ui.messages.last().buttons, MessageButtons::Ok);

    journaled = false;
    ui.setNextAnswer(MessageAnswer::No);
    EXPECT_FALSE(flow().FormCloseQuery());
    EXPECT_EQ(ui.messages.last().text, LB_CONFIRMAR_SAIDA_SEM_SYNC);
}

// After F11, F11, F7 only `bF7` is left set. The next F11 completes the sequence: it opens the
// administrator dialog and clears both flags.
TEST_F(MainFrameFlowTest, HiddenKeySequenceOpensTheAdministratorDialog)
{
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
    // `ui.pages` is still empty here, so `currentPage()` returns this value. On the centrals page
    // F7 sets nothing, F5 logs an immediate "search" and Escape logs "clear selections".
    page = MainPages::TabSheetCentrais;
    flow().keyReleased(Qt::Key_F7);
    EXPECT_FALSE(flow().bF7);
    flow().keyReleased(Qt::Key_F5);
    flow().keyReleased(Qt::Key_Escape);
    EXPECT_EQ(calls, (QStringList{u"search"_s, u"clear selections"_s}));
}

// In these rows, the firmware menu shows only when `alfa_atualiza_firmware` is set together with
// full mode or `cliente_atualiza_firmware`. Replacing a central follows full mode, both device
// replacement menus follow `alfa_substitui_dispositivo`, and changing the central ID follows
// `alfa_atualiza_ordem_central`.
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

// A code of only spaces makes `checkAdminCode` return true without calling the service lambda and
// without showing any message.
TEST(AdminCode, EmptyCodeClosesWithoutAskingTheService)
{
    RunState state;
    RecordingUserInteraction ui;
    bool asked = false;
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
