#pragma once

#include "pages/frame/NavigationAction.h"

#include <QObject>
#include <QString>

#include <functional>

class CentralLink;
class FrameView;
class Pacer;
class Session;
class UploadSync;
class UserInteraction;
struct RunState;

// The main window's page flow without widgets: navigation, the upload triggers, going
// back to the centrals with pending changes, closing, and the hidden keys.
class MainFrameFlow
{
public:
    // changesKept tells whether the changes not uploaded are kept for the next login (the
    // journal of pending changes is being written): closing then says so instead of
    // asking. Empty when the run keeps no journal.
    MainFrameFlow(RunState &state, Session &session, UserInteraction &ui, Pacer &pacer,
                  CentralLink &link, UploadSync &upload, FrameView &view,
                  std::function<bool()> changesKept);
    ~MainFrameFlow();
    MainFrameFlow(const MainFrameFlow &) = delete;
    MainFrameFlow &operator=(const MainFrameFlow &) = delete;

    void GoToPage(int index);
    void select_tab(int index) { GoToPage(index); }
    void tab_next();
    void tab_prev();
    void tav_home() { GoToPage(0); }

    void goToLogin();
    void goToCentral();
    void goToDispositivo();
    void goToIAV();
    void goToCanal();
    void goToCortina();
    void goToIR();
    void goToCamera();
    void goToConfiguracao();
    void goToConcluir();

    // A page's navigation button was clicked.
    void run(NavigationAction action);

    void goCentrais();
    void goDispositivos();
    void goCameras();
    void PreviousPageButtonClick();
    void NextPageButtonClick();
    // The SYNC buttons: a background upload of the current central.
    void btnDispositivosSyncClick();

    // Whether the window may close now.
    bool FormCloseQuery();

    // A key released anywhere in the window (Qt::Key values).
    void keyReleased(int key);

    bool bF11 = false;
    bool bF7 = false;

private:
    RunState &m_state;
    Session &m_session;
    UserInteraction &m_ui;
    Pacer &m_pacer;
    CentralLink &m_link;
    UploadSync &m_upload;
    FrameView &m_view;
    std::function<bool()> m_changesKept;
    QMetaObject::Connection m_forwardSweep;
};
