/*
 * Carries out the main window's navigation and key handling. Every page change goes through
 * GoToPage to the user interaction, page order comes from the FrameView, and uploads are delegated
 * to UploadSync. The constructor links UploadSync's forward-sweep success to a jump to the
 * configuration page. FormCloseQuery weighs the run state, the pending-change count and the
 * journal callback.
 */
#include "pages/frame/MainFrameFlow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "cloud/SyncCounters.h"
#include "cloud/UploadSync.h"
#include "lan/CentralLink.h"
#include "model/Session.h"
#include "pages/frame/FrameView.h"
#include "pages/frame/MainPages.h"

#include <Qt>

using namespace Qt::StringLiterals;

MainFrameFlow::MainFrameFlow(RunState &state, Session &session, UserInteraction &ui, Pacer &pacer,
                             CentralLink &link, UploadSync &upload, FrameView &view,
                             std::function<bool()> changesKept)
    : m_state(state), m_session(session), m_ui(ui), m_pacer(pacer), m_link(link), m_upload(upload),
      m_view(view), m_changesKept(std::move(changesKept))
{
    // A forward sweep that went through moves on to the page after the cameras.
    m_forwardSweep = QObject::connect(&upload, &UploadSync::forwardSweepSucceeded, &upload,
                                      [this] { GoToPage(MainPages::TabSheetConfiguracoes); });
}

MainFrameFlow::~MainFrameFlow()
{
    // Required because the connection's context is the upload object, which may outlive this flow;
    // without it the lambda would call GoToPage on a destroyed object.
    QObject::disconnect(m_forwardSweep);
}

void MainFrameFlow::GoToPage(int index)
{
    m_ui.goToPage(index);
}

void MainFrameFlow::tab_next()
{
    // Wraps around: at place 11 of 12 pages, (11 + 1) % 12 gives 0, the first page.
    GoToPage(m_view.pageIdAt((m_view.currentIndex() + 1) % m_view.pageCount()));
}

void MainFrameFlow::tab_prev()
{
    // Unlike tab_next, this stops at the first page instead of wrapping to the last one.
    if (m_view.currentIndex() > 0)
        GoToPage(m_view.pageIdAt(m_view.currentIndex() - 1));
}

void MainFrameFlow::goToLogin()
{
    GoToPage(MainPages::TabSheetLogin);
}
void MainFrameFlow::goToCentral()
{
    GoToPage(MainPages::TabSheetCentrais);
}
void MainFrameFlow::goToDispositivo()
{
    GoToPage(MainPages::TabSheetDispositivos);
}
void MainFrameFlow::goToIAV()
{
    GoToPage(MainPages::TabSheetIAV);
}
void MainFrameFlow::goToCanal()
{
    GoToPage(MainPages::TabSheetControles);
}
void MainFrameFlow::goToCortina()
{
    GoToPage(MainPages::TabCortinas);
}
void MainFrameFlow::goToIR()
{
    GoToPage(MainPages::TabSheetIR);
}
void MainFrameFlow::goToCamera()
{
    GoToPage(MainPages::TabCameras);
}
void MainFrameFlow::goToConfiguracao()
{
    GoToPage(MainPages::TabSheetConfiguracoes);
}
void MainFrameFlow::goToConcluir()
{
    GoToPage(MainPages::TabSheetConclusao);
}

void MainFrameFlow::run(NavigationAction action)
{
    switch (action) {
    case NavigationAction::ShowCadastro:
        GoToPage(MainPages::TabCadastro);
        break;
    case NavigationAction::ShowAtualizacao:
        GoToPage(MainPages::tsAtualizarCadastro);
        break;
    case NavigationAction::BackToLogin:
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
    case NavigationAction::Sync:
        btnDispositivosSyncClick();
        break;
    }
}

void MainFrameFlow::goCentrais()
{
    // Stay changes nothing; LeaveAfterUpload moves without a new search; only Leave also shows a
    // 3-second wait and asks for a search of centrals.
    switch (m_upload.goCentrais()) {
    case UploadSync::LeaveCentral::Stay:
        return;
    case UploadSync::LeaveCentral::LeaveAfterUpload:
        // The wait pop-up stays up: the queued sweep closes it when it ends or fails.
        goToCentral();
        emit m_session.changes.centralsChanged();
        return;
    case UploadSync::LeaveCentral::Leave:
        break;
    }
    goToCentral();
    emit m_session.changes.centralsChanged();
    m_ui.showWaitTimed(MSG_PROCURANDO_CENTRAIS, 3000);
    emit m_session.changes.centralsSearchWanted(true);
}

void MainFrameFlow::goDispositivos()
{
    // Outside full mode the devices page is never reached; the centrals page is shown instead.
    if (m_state.VersaoFull) {
        emit m_session.changes.devicesChanged();
        goToDispositivo();
    } else {
        emit m_session.changes.centralsChanged();
        goToCentral();
    }
}

void MainFrameFlow::goCameras()
{
    emit m_session.changes.camerasChanged();
    goToCamera();
}

void MainFrameFlow::PreviousPageButtonClick()
{
    // Waits one second and stops the TCP server before leaving; outside full mode the previous
    // page is always the centrals page.
    m_pacer.wait(1000);
    m_link.deactivateTcpServer();
    if (m_state.VersaoFull) {
        tab_prev();
    } else {
        goToCentral();
        emit m_session.changes.centralsChanged();
    }
}

void MainFrameFlow::NextPageButtonClick()
{
    m_upload.NextPageButtonClick();
}

void MainFrameFlow::btnDispositivosSyncClick()
{
    // A false answer from the upload is reported with the sync-running message.
    if (!m_upload.btnDispositivosSyncClick())
        m_ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
}

bool MainFrameFlow::FormCloseQuery()
{
    // While bCanClose is false the window never closes; the user sees the sync-running message.
    if (!m_state.bCanClose) {
        m_ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
        return false;
    }
    const int pending = CountNeedSync(m_session.current_bancodados());
    // With no pending changes the window closes without a question; a negative count is treated
    // the same way.
    if (pending <= 0)
        return true;
    // An empty changesKept means no journal, so the user is asked instead.
    if (m_changesKept && m_changesKept()) {
        m_ui.showMessage(MSG_ALTERACOES_GUARDADAS.arg(pending), MessageIcon::Information);
        return true;
    }
    // Only "yes" closes: the question offers no third answer that would do what "no" does.
    return m_ui.showMessage(LB_CONFIRMAR_SAIDA_SEM_SYNC, MessageIcon::Question,
                            MessageButtons::YesNo, u""_s) == MessageAnswer::Yes;
}

void MainFrameFlow::keyReleased(int key)
{
    const int page = m_view.currentPage();
    // On the login page F11 and F7 each toggle their flag, and the dialog opens only when both are
    // set: F11 then F7 opens it, but F11, F11, F7 does not because the second F11 clears the
    // first.
    if ((key == Qt::Key_F11 || key == Qt::Key_F7) && page == MainPages::TabSheetLogin) {
        if (key == Qt::Key_F11)
            bF11 = !bF11;
        else
            bF7 = !bF7;
        if (bF11 && bF7) {
            bF11 = false;
            bF7 = false;
            m_view.openAdminCodeDialog();
            m_view.afterAdminCodeDialog();
        }
    } else if (key == Qt::Key_F5 && page == MainPages::TabSheetCentrais) {
        emit m_session.changes.centralsSearchWanted(false);
    } else if (key == Qt::Key_Escape) {
        m_view.clearSelections();
    }
}
