#pragma once

#include <QString>

#include <functional>
#include <optional>

class Pacer;
class UserInteraction;
struct RunState;

// What the frame asks of the pages and services around it. Each is optional: a step
// whose owner is not there does nothing (the counts then are 0).
struct MainFrameHooks
{
    std::function<int()> currentPage;
    std::function<int()> GetQuantModified; // modified records of the account
    std::function<int()> CountNeedSync;    // records waiting for upload
    std::function<void()> startSync;       // the upload sweep thread
    std::function<void()> rebuildCentrais;
    std::function<void()> rebuildDispositivos;
    std::function<void()> rebuildCameras;
    std::function<void()> deactivateTcpServer;
    std::function<void()> searchCentrals;          // the centrals page's search
    std::function<void()> startCentralSearchTimer; // a new search one second later
    std::function<void()> clearSelections;         // every list's highlight
    std::function<void()> openAdminCodeDialog;     // returns when the dialog has closed
    std::function<void()> afterAdminCodeDialog;    // re-apply the full mode to the window
    std::function<void()> destroyBrowser;          // the embedded web page, if any
    std::function<void()> resetFormColours;        // registration and update boxes
};

// Where a navigation button leads.
enum class NavigationAction {
    ShowCadastro,
    ShowAtualizacao,
    BackToLogin, // from the registration or update page
    PreviousPage,
    GoCentrais,
    GoDispositivos,
    GoCameras,
    PreviousPageButton,
    NextPageButton,
};
std::optional<NavigationAction> navigationActionFor(const QString &buttonName);

// The main window's page flow without widgets: navigation, going back to the centrals
// with pending changes, closing, and the hidden keys.
class MainFrameFlow
{
public:
    MainFrameFlow(RunState &state, UserInteraction &ui, Pacer &pacer, MainFrameHooks hooks);

    void GoToPage(int index);
    void select_tab(int index) { GoToPage(index); }
    void tab_next();
    void tab_prev();
    void tav_home() { GoToPage(0); }

    // Each leaves the embedded web page first.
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

    // A navigation button's click; false for a button that is not a navigation button.
    bool navigate(const QString &buttonName);
    void run(NavigationAction action);

    void goCentrais();
    void goDispositivos();
    void goCameras();
    void PreviousPageButtonClick();
    void NextPageButtonClick();

    // Whether the window may close now.
    bool FormCloseQuery();

    // A key released anywhere in the window (Qt::Key values).
    void keyReleased(int key);

    bool bF11 = false;
    bool bF7 = false;

private:
    int currentPage() const;
    void leaveBrowserAndGo(int index);
    static void call(const std::function<void()> &hook);

    RunState &m_state;
    UserInteraction &m_ui;
    Pacer &m_pacer;
    MainFrameHooks m_hooks;
};
