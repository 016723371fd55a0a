/*
 * Drives the main window's page changes and decisions through a UserInteraction for pages and
 * messages and a set of optional hooks for everything tied to widgets. A navigation button's
 * object name is mapped to a NavigationAction, and run dispatches each action either to a plain
 * page change or to a multi-step routine. Page changes that go through leaveBrowserAndGo tear down
 * the embedded web page first. RunState flags gate these steps: bCanClose false blocks a new sync
 * and closing, VersaoFull picks the devices or centrals page, and bSyncVoltar is set before each
 * sync started here.
 */
#include "ui/shell/MainFrameFlow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "ui/shell/MainPages.h"

#include <QHash>
#include <Qt>

using namespace Qt::StringLiterals;

std::optional<NavigationAction> navigationActionFor(const QString &buttonName)
{
    using A = NavigationAction;
    // Built once on first call; several buttons share an action, e.g. the Voltar buttons of both
    // the registration and update pages lead to BackToLogin.
    static const QHash<QString, NavigationAction> table = {
        {u"btnLoginCadastrese"_s, A::ShowCadastro},
        {u"btnLoginAtualizarCadastro"_s, A::ShowAtualizacao},
        {u"btnCadastroVoltar"_s, A::BackToLogin},
        {u"btnAtualizacaoVoltar"_s, A::BackToLogin},
        {u"btnCentraisVoltar"_s, A::PreviousPage},
        {u"btnDispositivosVoltar"_s, A::GoCentrais},
        {u"btnConclusaoInicio"_s, A::GoCentrais},
        {u"btnCortinaVoltar"_s, A::GoDispositivos},
        {u"btnIAVInicio"_s, A::GoDispositivos},
        {u"btnControlesVoltar"_s, A::GoDispositivos},
        {u"btnCameraVoltar"_s, A::GoDispositivos},
        {u"btnCameraInicio"_s, A::GoDispositivos},
        {u"btnDispositivosAvancar"_s, A::GoCameras},
        {u"btnCortinaAvancar"_s, A::GoCameras},
        {u"btnIAVAvancar"_s, A::GoCameras},
        {u"btnControlesAvancar"_s, A::GoCameras},
        {u"btnIRsAvancar"_s, A::GoCameras},
        {u"btnIAVVoltar"_s, A::PreviousPageButton},
        {u"btnIRsVoltar"_s, A::PreviousPageButton},
        {u"btnConclusaoVoltar"_s, A::PreviousPageButton},
        {u"btnCameraAvancar"_s, A::NextPageButton},
    };
    const auto it = table.constFind(buttonName);
    // Names not in the table yield nullopt, which navigate turns into false.
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

MainFrameFlow::MainFrameFlow(RunState &state, UserInteraction &ui, Pacer &pacer,
                             MainFrameHooks hooks)
    : m_state(state), m_ui(ui), m_pacer(pacer), m_hooks(std::move(hooks))
{}

void MainFrameFlow::call(const std::function<void()> &hook)
{
    // Absent hooks are skipped, so a flow without a given page or service just leaves that step
    // out.
    if (hook)
        hook();
}

int MainFrameFlow::currentPage() const
{
    // Without the hook the flow assumes page 0, so tab_prev does nothing and tab_next goes to page
    // 1.
    return m_hooks.currentPage ? m_hooks.currentPage() : 0;
}

void MainFrameFlow::GoToPage(int index)
{
    m_ui.goToPage(index);
}

void MainFrameFlow::tab_next()
{
    // Wraps to the first page after the last: on page MainPages::Count - 1 it goes to page 0.
    GoToPage((currentPage() + 1) % MainPages::Count);
}

void MainFrameFlow::tab_prev()
{
    if (currentPage() > 0)
        GoToPage(currentPage() - 1);
}

void MainFrameFlow::leaveBrowserAndGo(int index)
{
    // The browser is destroyed before the page switch, for every goTo method below.
    call(m_hooks.destroyBrowser);
    GoToPage(index);
}

void MainFrameFlow::goToLogin()
{
    leaveBrowserAndGo(MainPages::TabSheetLogin);
}
void MainFrameFlow::goToCentral()
{
    leaveBrowserAndGo(MainPages::TabSheetCentrais);
}
void MainFrameFlow::goToDispositivo()
{
    leaveBrowserAndGo(MainPages::TabSheetDispositivos);
}
void MainFrameFlow::goToIAV()
{
    leaveBrowserAndGo(MainPages::TabSheetIAV);
}
void MainFrameFlow::goToCanal()
{
    leaveBrowserAndGo(MainPages::TabSheetControles);
}
void MainFrameFlow::goToCortina()
{
    leaveBrowserAndGo(MainPages::TabCortinas);
}
void MainFrameFlow::goToIR()
{
    leaveBrowserAndGo(MainPages::TabSheetIR);
}
void MainFrameFlow::goToCamera()
{
    leaveBrowserAndGo(MainPages::TabCameras);
}
void MainFrameFlow::goToConfiguracao()
{
    leaveBrowserAndGo(MainPages::TabSheetConfiguracoes);
}
void MainFrameFlow::goToConcluir()
{
    leaveBrowserAndGo(MainPages::TabSheetConclusao);
}

bool MainFrameFlow::navigate(const QString &buttonName)
{
    const auto action = navigationActionFor(buttonName);
    if (!action)
        return false;
    run(*action);
    return true;
}

void MainFrameFlow::run(NavigationAction action)
{
    switch (action) {
    // The registration and update pages are reached with GoToPage directly, so the embedded web
    // page is not destroyed for them.
    case NavigationAction::ShowCadastro:
        GoToPage(MainPages::TabCadastro);
        break;
    case NavigationAction::ShowAtualizacao:
        GoToPage(MainPages::tsAtualizarCadastro);
        break;
    case NavigationAction::BackToLogin:
        // Colours are reset before leaving, so the registration and update boxes look normal when
        // shown again.
        call(m_hooks.resetFormColours);
        goToLogin();
        break;
    case NavigationAction::PreviousPage:
        tab_prev();
        break;
    case NavigationAction::GoCentrais:
        goCentrais();
        break;
    case NavigationAction::GoDispositivos:
        goDispositivos();
        break;
    case NavigationAction::GoCameras:
        goCameras();
        break;
    case NavigationAction::PreviousPageButton:
        PreviousPageButtonClick();
        break;
    case NavigationAction::NextPageButton:
        NextPageButtonClick();
        break;
    }
}

void MainFrameFlow::goCentrais()
{
    // The question is asked only when records were modified; otherwise answer stays No and the
    // plain path runs.
    const int modified = m_hooks.GetQuantModified ? m_hooks.GetQuantModified() : 0;
    MessageAnswer answer = MessageAnswer::No;
    if (modified > 0)
        answer = m_ui.showMessage(MSG_MODIFICACOES_PENDENTES_SALVAMENTO, MessageIcon::Question,
                                  MessageButtons::YesNoCancel, MSG_ATENCAO);
    if (answer == MessageAnswer::Cancel)
        return;
    if (answer == MessageAnswer::Yes) {
        // The wait lasts 3 s per modified record, e.g. 4 records give 12000 ms; the sync starts
        // before the page switch, and the wait closes once the centrals are rebuilt.
        m_ui.showWaitTimed(MSG_SINCRONIZANDO, modified * 3000);
        m_state.bSyncVoltar = true;
        call(m_hooks.startSync);
        goToCentral();
        call(m_hooks.rebuildCentrais);
        m_ui.closeWait();
        return;
    }
    // Without saving, the centrals are rebuilt and a 3 s search wait is shown before the search
    // timer is started.
    goToCentral();
    call(m_hooks.rebuildCentrais);
    m_ui.showWaitTimed(MSG_PROCURANDO_CENTRAIS, 3000);
    call(m_hooks.startCentralSearchTimer);
}

void MainFrameFlow::goDispositivos()
{
    // Only the full version goes to the devices page; otherwise this falls back to the centrals
    // page.
    if (m_state.settings.VersaoFull) {
        call(m_hooks.rebuildDispositivos);
        goToDispositivo();
    } else {
        call(m_hooks.rebuildCentrais);
        goToCentral();
    }
}

void MainFrameFlow::goCameras()
{
    call(m_hooks.rebuildCameras);
    goToCamera();
}

void MainFrameFlow::PreviousPageButtonClick()
{
    // Waits 1 s through the pacer before deactivating the TCP server and moving back.
    m_pacer.wait(1000);
    call(m_hooks.deactivateTcpServer);
    if (m_state.settings.VersaoFull) {
        tab_prev();
    } else {
        goToCentral();
        call(m_hooks.rebuildCentrais);
    }
}

void MainFrameFlow::NextPageButtonClick()
{
    // bCanClose false means a sync is still running, so a second one is refused with an error.
    if (!m_state.bCanClose) {
        m_ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
        return;
    }
    m_state.bSyncVoltar = false;
    call(m_hooks.startSync);
}

bool MainFrameFlow::FormCloseQuery()
{
    // Closing is blocked while a sync runs; with records pending upload, only a Yes to the
    // confirmation lets the window close, while No or Cancel keep it open.
    if (!m_state.bCanClose) {
        m_ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
        return false;
    }
    const int pending = m_hooks.CountNeedSync ? m_hooks.CountNeedSync() : 0;
    if (pending <= 0)
        return true;
    return m_ui.showMessage(LB_CONFIRMAR_SAIDA_SEM_SYNC, MessageIcon::Question,
                            MessageButtons::YesNoCancel, u""_s) == MessageAnswer::Yes;
}

void MainFrameFlow::keyReleased(int key)
{
    const int page = currentPage();
    // F11 and F7 each toggle a flag only on the login page; the admin dialog opens once both are
    // set, in either order, and pressing the same key twice undoes it. Both flags are cleared
    // before the dialog opens. Elsewhere these keys match none of the branches below and do
    // nothing.
    if ((key == Qt::Key_F11 || key == Qt::Key_F7) && page == MainPages::TabSheetLogin) {
        if (key == Qt::Key_F11)
            bF11 = !bF11;
        else
            bF7 = !bF7;
        if (bF11 && bF7) {
            bF11 = false;
            bF7 = false;
            call(m_hooks.openAdminCodeDialog);
            call(m_hooks.afterAdminCodeDialog);
        }
    } else if (key == Qt::Key_F5 && page == MainPages::TabSheetCentrais) {
        call(m_hooks.searchCentrals);
    } else if (key == Qt::Key_Escape) {
        // Escape clears the selections on any page.
        call(m_hooks.clearSelections);
    }
}
