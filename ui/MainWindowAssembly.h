#pragma once

#include "app/Clock.h"
#include "app/Pacer.h"
#include "app/TraceFunction.h"
#include "lan/LanEndpoints.h"
#include "model/DimmerCatalogue.h"
#include "model/IrBrandList.h"
#include "model/Session.h"
#include "pages/frame/AdminCode.h"
#include "ui/BrandLook.h"
#include "ui/MainPageTable.h"
#include "ui/PictureLists.h"
#include "ui/main/TMainEstrutura.h"

#include <functional>
#include <memory>

class AccountPages;
class CamerasPage;
class CentraisPage;
class FirmwareMenu;
class ReportMenu;
class RfTableDelivery;
class ServiceFirmwareCloud;
class CentralDownload;
class ConfiguracaoPage;
class ControlesPage;
class CortinasPage;
class IavPage;
class IrsPage;
class DeviceReplacementUi;
class DispositivosPage;
class LanCameraLink;
class AccountJournal;
class PendingChangesPrompt;
class SyncService;
class LanSide;
class MonitorWindow;
class LoginPage;
class LoginSyncService;
class ServiceCentralsCloud;
class SoapClient;
class TDataModule1;
class ThreadedLocalBackup;
class TMainKivo;
class UploadSync;
class WindowFrame;
struct RunState;

// What the desktop program is assembled with besides the run's state and the two web
// service clients. Start-up leaves the defaults; tests give loopback endpoints, answer
// message boxes themselves, pace with a virtual pacer and watch the trace lines.
struct AssemblyOptions
{
    LanEndpoints lan;
    MessageBoxFunction messageBox;
    // Sees every trace line too (they are also broadcast on the LAN); unset in the
    // program, which only broadcasts them.
    TraceFunction traceObserver;
    // The waits of the window's own work; an event-loop pacer when unset.
    Pacer *pacer = nullptr;
    // The pauses of the configuration transfer's workers; real sleeps when unset.
    Pacer *workerPacer = nullptr;
    // The IR code database; the IR brand list is read from it when given.
    TDataModule1 *irDatabase = nullptr;
    // The local time of the clock message, the transfer, local backups and reports; the
    // system clock when unset.
    const Clock *clock = nullptr;
    // Where local backups go; the program's backups folder when empty.
    QString backupFolder;
    // The dimmer-kind catalogue the keypad dimmer dialog offers.
    std::vector<DimmerCatalogueRow> dimmers;
    // Where the journals of pending changes go (start-up: the user data folder's
    // "journal/"); when empty the run keeps none.
    QString journalFolder;
    // The window's pages, in tab order.
    PageTable pages = mainPageTable();
    // The brand look the window and its pages are built in; none when unset.
    BrandLook look;
};

// The assembled desktop program: one Session, one central link over the LAN objects,
// the main window, and every page bound to its workflow. Everything the pages use is
// owned here and outlives them. Main thread.
class MainProgram
{
public:
    MainProgram(RunState &state, SoapClient &HTTPRIO1, SoapClient &HTTPRIOFirmware,
                AssemblyOptions options);
    ~MainProgram();
    MainProgram(const MainProgram &) = delete;
    MainProgram &operator=(const MainProgram &) = delete;

    RunState &state() { return m_state; }
    Session &session() { return m_session; }
    TMainEstrutura &window() { return *m_window; }
    TMainKivo &kivo() { return *m_kivo; }
    LanSide &lan() { return *m_lan; }
    UploadSync &upload() { return *m_upload; }
    WindowFrame &frame() { return *m_frame; }
    LoginPage &loginPage() { return *m_loginPage; }
    CentraisPage &centraisPage() { return *m_centrais; }
    FirmwareMenu &firmwareMenu() { return *m_firmwareMenu; }
    ReportMenu &reportMenu() { return *m_reportMenu; }
    DispositivosPage &dispositivosPage() { return *m_dispositivos; }
    DeviceReplacementUi &deviceReplacement() { return *m_replacement; }
    CamerasPage &camerasPage() { return *m_cameras; }
    CortinasPage &cortinasPage() { return *m_cortinas; }
    IavPage &iavPage() { return *m_iav; }
    ControlesPage &controlesPage() { return *m_controles; }
    IrsPage &irsPage() { return *m_irs; }
    ConfiguracaoPage &configuracaoPage() { return *m_configuracao; }
    LanCameraLink &cameraLink() { return *m_cameraLink; }
    // The journal of pending changes, or null when the run keeps none.
    AccountJournal *journal() { return m_journal.get(); }
    AccountPages &accountPages() { return *m_accountPages; }
    // Shows the LAN monitor window (Ctrl+M anywhere), made the first time.
    MonitorWindow &openMonitor();
    // The LAN monitor window, or null before it was first opened.
    MonitorWindow *monitorWindow() { return m_monitor; }
    IrBrandList &irBrands() { return *m_irBrands; }
    // The icon pictures the last login read.
    PictureLists &pictureLists() { return m_pictures; }

    // A trace line: to the observer and as a broadcast on the LAN.
    void trace(const QString &line) const;

private:
    // The page of a row of the table of pages.
    template <class P>
    P *pageOf(int id) const
    {
        return static_cast<P *>(m_window->page(id));
    }
    // The journal of pending changes, before the frame that asks it at closing.
    void makeJournal();
    // Opens the journal of pending changes at each login and keeps it in step.
    void keepJournal(SoapClient &HTTPRIO1);

    RunState &m_state;
    AssemblyOptions m_options;
    std::unique_ptr<Pacer> m_ownPacer;
    Pacer *m_pacer = nullptr;
    SystemClock m_systemClock;
    const Clock &m_clock;
    Session m_session;
    PictureLists m_pictures;
    std::unique_ptr<IrBrandList> m_irBrands;
    std::unique_ptr<TMainEstrutura> m_window;
    std::unique_ptr<TMainKivo> m_kivo;
    // The pause after an RF table on a central's connection thread, and the sender's
    // waits, when no worker pacer is set.
    std::unique_ptr<Pacer> m_connectionPacer;
    // Built before the LAN side, whose link delivers through it.
    std::unique_ptr<RfTableDelivery> m_rfTables;
    std::unique_ptr<LanSide> m_lan;
    std::unique_ptr<LanCameraLink> m_cameraLink;
    std::unique_ptr<LoginSyncService> m_sync;
    std::unique_ptr<UploadSync> m_upload;
    std::unique_ptr<CentralDownload> m_downloads;
    std::unique_ptr<ThreadedLocalBackup> m_backup;
    std::unique_ptr<ServiceCentralsCloud> m_centralsCloud;
    std::unique_ptr<ServiceFirmwareCloud> m_firmwareCloud;
    // Pages are children of the window and go with it.
    DispositivosPage *m_dispositivos = nullptr;
    DeviceReplacementUi *m_replacement = nullptr;
    CentraisPage *m_centrais = nullptr;
    FirmwareMenu *m_firmwareMenu = nullptr;
    ReportMenu *m_reportMenu = nullptr;
    CamerasPage *m_cameras = nullptr;
    CortinasPage *m_cortinas = nullptr;
    IavPage *m_iav = nullptr;
    ControlesPage *m_controles = nullptr;
    IrsPage *m_irs = nullptr;
    LoginPage *m_loginPage = nullptr;
    ConfiguracaoPage *m_configuracao = nullptr;
    AccountPages *m_accountPages = nullptr;
    WindowFrame *m_frame = nullptr;
    MonitorWindow *m_monitor = nullptr;        // a child window of the main window
    std::unique_ptr<AccountJournal> m_journal; // null when the run keeps none
    std::unique_ptr<PendingChangesPrompt> m_pendingPrompt;
    std::unique_ptr<SyncService> m_resumeSync; // the uploads of the last resume
};

// The one place that puts the desktop program together; start-up and every GUI test
// use it.
std::unique_ptr<MainProgram> assembleMainWindow(RunState &state, SoapClient &HTTPRIO1,
                                                SoapClient &HTTPRIOFirmware,
                                                AssemblyOptions options = {});
