#pragma once

#include "app/UserInteraction.h"
#include "cloud/LoginSession.h"
#include "model/DimmerCatalogue.h"
#include "model/IrCodeDatabaseRecords.h"
#include "model/TParametros.h"
#include "ui/TImageListIcon.h"
#include "ui/shell/AdminCode.h"
#include "ui/shell/MainFrameFlow.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Pacer;
class PictureBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;
class TBancoDados;
class TCentral;
class TDataModule1;
class TDispositivos;
class TfrmAbout;
class Tiavs;
struct RunState;

// A message box: text, icon, buttons and caption (null: the application title).
using MessageBoxFunction =
    std::function<MessageAnswer(const QString &, MessageIcon, MessageButtons, const QString &)>;

// What the main window is given when it is created.
struct MainWindowServices
{
    RunState *state = nullptr;
    Pacer *pacer = nullptr;
    // The IR code database; the brand list is read from it at creation.
    TDataModule1 *irDatabase = nullptr;
    // Trace lines to the LAN; nothing is sent without it.
    std::function<void(const QString &)> trace;
    // The account service's user id, for the administrator code.
    GetUsuarioId get_usuario_id;
    // Message boxes; real ones when unset. Tests answer them instead.
    MessageBoxFunction messageBox;
};

// The main window: a page control with one page per step of the installer's work, its
// tabs hidden, under a banner with the brand's logo and a bar of step pictures. It
// implements the user interaction of the workflows with real widgets.
class TMainEstrutura : public QMainWindow, public UserInteraction
{
    Q_OBJECT
public:
    explicit TMainEstrutura(MainWindowServices services, QWidget *parent = nullptr);
    ~TMainEstrutura() override;

    // UserInteraction
    MessageAnswer showMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              const QString &caption) override;
    MessageAnswer showTimedMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                                   const QString &caption, int ms) override;
    void showWait(const QString &text) override;
    void closeWait() override;
    void showWaitTimed(const QString &text, int ms) override;
    void goToPage(int index) override;
    void setStatusText(const QString &text) override;

    MainFrameFlow &flow() { return *m_flow; }
    TfrmAbout *frmAbout() const { return m_about; }
    int currentPage() const;

    void TextoGeral(const QString &text);
    void TextoEspecifico(const QString &) {}
    void SetParametros();
    void ActiveControlNil();
    void HideTabs();
    void trace(const QString &line) const;

    // Opens the administrator-code dialog and waits for it to close.
    void openAdminCodeDialog();

    // The list rebuilds and searches of the pages, run by the frame's timers and
    // navigation; each page sets its own.
    std::function<void()> rebuildCentrais;
    std::function<void()> rebuildDispositivos;
    std::function<void()> rebuildCortinas;
    std::function<void()> rebuildIAVs;
    std::function<void()> rebuildCanais;
    std::function<void()> rebuildIRs;
    std::function<void()> rebuildCameras;
    std::function<void()> reconhecer_central;
    std::function<void()> clearSelections;
    // Both account pages' boxes back to white (their back buttons).
    std::function<void()> resetFormColours;

    // The login button's action; the button stays disabled until it is set.
    void setLoginAction(std::function<void()> action);
    void LoginClick();

    QString appTitle;
    QString caminho_exe;
    TParametros current_parametros;
    TBancoDados *current_bancodados = nullptr;
    TCentral *current_central = nullptr;
    TDispositivos *current_dispositivo = nullptr;
    Tiavs *current_iav = nullptr;
    TImageListIcon imageList;
    TImageListIcon imageListCortina;
    TImageListIcon imageListDimmer;
    TImageListIcon imageListOnOff;
    TIRMarcas current_listamarcasir;
    QWidget *ptodelete = nullptr; // the tile whose deletion is pending
    LoginSession loginSession;
    // The dimmer catalogue read at start-up.
    const std::vector<DimmerCatalogueRow> *cdsPropriedadesDimmer = nullptr;
    int ICountLoad = 0;
    int iEnvioFalho = 0;
    bool bThreadReconheceuDispositivo = false;

    QTabWidget *pgcBody = nullptr;
    QLineEdit *EditUsuario = nullptr;
    QLineEdit *EditSenha = nullptr;
    QLabel *TextEnvioGeral = nullptr;

    // Highlights the navigation step of the page: the step picture of that page is the
    // one shown; the text captions stand in while no step pictures are loaded.
    void markStep(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void createTimers();
    void createMenus();
    void connectNavigation();
    void pageEntered(int index);
    bool loginBoxKey(QLineEdit *box, QKeyEvent *event);
    void oneShot(const QString &name, int interval, std::function<void()> action);
    static void call(const std::function<void()> &f);

    MainWindowServices m_services;
    RunState &m_state;
    std::unique_ptr<MainFrameFlow> m_flow;
    TfrmAbout *m_about = nullptr;
    std::function<void()> m_loginAction;
};
