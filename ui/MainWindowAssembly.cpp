/*
 * Assembles the desktop program and tears it down. The constructor builds the parts in dependency
 * order: the pacers and clock, then the window, the IR brand list, the LAN link with its RF table
 * delivery and LAN side, and the camera link. It goes on to the cloud sync, upload and download
 * services and the local backup. All of these are bundled into a PageKit from which the window
 * makes its pages through the page table. Menus, the device replacement UI, the optional journal
 * of pending changes, the window frame and the Ctrl+M monitor shortcut are then added around the
 * pages. The destructor stops workers and threads before the window and the link objects they
 * report to are released.
 */
#include "ui/MainWindowAssembly.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "backup/ThreadedLocalBackup.h"
#include "cloud/CentralDownload.h"
#include "cloud/LoginSyncService.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapSyncService.h"
#include "cloud/UploadSync.h"
#include "cloud/kivoventrixPortType.h"
#include "lan/LanCameraLink.h"
#include "lan/LanSide.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "model/TDataModule1.h"
#include "model/journal/AccountJournal.h"
#include "pages/centrals/ServiceCentralsCloud.h"
#include "pages/firmware/RfTableDelivery.h"
#include "pages/firmware/ServiceFirmwareCloud.h"
#include "pages/frame/MainPages.h"
#include "pages/journal/PendingChangesPrompt.h"
#include "pages/login/LoginWorkflow.h"
#include "ui/PageKit.h"
#include "ui/controls/EventLoopPacer.h"
#include "ui/main/Page.h"
#include "ui/main/WindowFrame.h"
#include "ui/monitor/MonitorWindow.h"
#include "ui/pages/AccountPages.h"
#include "ui/pages/CamerasPage.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/ConclusaoPage.h"
#include "ui/pages/ConfiguracaoPage.h"
#include "ui/pages/ControlesPage.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/DeviceReplacementUi.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/FirmwareMenu.h"
#include "ui/pages/IavPage.h"
#include "ui/pages/IrsPage.h"
#include "ui/pages/LoginPage.h"
#include "ui/pages/ReportMenu.h"

#include <QAbstractEventDispatcher>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

// m_clock is bound to the given clock or to m_systemClock, which is declared before it and so is
// already built.
MainProgram::MainProgram(RunState &state, SoapClient &HTTPRIO1, SoapClient &HTTPRIOFirmware,
                         AssemblyOptions options)
    : m_state(state), m_options(std::move(options)),
      m_clock(m_options.clock ? *m_options.clock : m_systemClock)
{
    // Without a given pacer the program owns an event-loop pacer. m_pacer points to whichever one
    // is used, and that is the pacer the pages receive.
    m_pacer = m_options.pacer;
    if (!m_pacer) {
        m_ownPacer = std::make_unique<EventLoopPacer>();
        m_pacer = m_ownPacer.get();
    }
    // The window is made before every other part, because those below take it as their message and
    // status target.
    m_window = std::make_unique<TMainEstrutura>(state, m_options.pages, m_options.look,
                                                m_options.messageBox);
    TMainEstrutura &window = *m_window;
    // A failure to read the IR database is shown in an error box, with the reason placed three
    // carriage returns below the standard text.
    m_irBrands = std::make_unique<IrBrandList>(m_options.irDatabase, [this](const QString &reason) {
        m_window->showMessage(SISTEMA_MENSAGEM_ERRO_OPEN_BD + u"\r\r\r"_s + reason,
                              MessageIcon::Error, MessageButtons::Ok, {});
    });

    m_kivo = std::make_unique<TMainKivo>(m_options.lan, window, m_clock);
    // The thread pacer is either the given worker pacer or a sleeping pacer owned here. The same
    // reference goes to RF table delivery, the firmware menu and device replacement.
    if (!m_options.workerPacer)
        m_connectionPacer = std::make_unique<SleepingPacer>();
    Pacer &threadPacer = m_options.workerPacer ? *m_options.workerPacer : *m_connectionPacer;
    m_rfTables = std::make_unique<RfTableDelivery>(*m_kivo, threadPacer);
    // The LAN side gets only the MVX channel limit and the worker pacer, and a null worker pacer
    // is passed on as is.
    LanSide::Settings lanSettings;
    lanSettings.limit_channel_mvx = state.settings.limit_channel_mvx;
    lanSettings.workerPacer = m_options.workerPacer;
    m_lan =
        std::make_unique<LanSide>(*m_kivo, m_session, window, m_clock, *m_rfTables, lanSettings);

    // Services and pages trace through this wrapper, so their lines reach the observer and the LAN
    // broadcast as trace() does.
    const auto traceLine = [this](const QString &line) { trace(line); };
    m_cameraLink = std::make_unique<LanCameraLink>(m_options.lan);
    m_sync = std::make_unique<LoginSyncService>(HTTPRIO1, m_session.login);
    // The lambdas read the session when they are called, not now. Each upload therefore uses the
    // current central, database hold and login credentials of that moment.
    UploadSync::Context uploads{window,
                                window,
                                state.bCanClose,
                                state.bSyncVoltar,
                                [this] { return m_session.current_central; },
                                [this] { return m_session.holdDatabase(); },
                                [this, &HTTPRIO1]() -> std::unique_ptr<SyncService> {
                                    const LoginSession &login = m_session.login;
                                    return std::make_unique<SoapSyncService>(
                                        &HTTPRIO1, login.Nome_Usuario, login.Senha_Usuario,
                                        login.Id_Usuario);
                                },
                                traceLine};
    m_upload = std::make_unique<UploadSync>(std::move(uploads));
    // Uploads and downloads take the same connection setting from the run's settings.
    m_upload->setConnections(state.settings.cloud_connections);
    m_downloads = std::make_unique<CentralDownload>(HTTPRIO1, m_session.login, window, traceLine);
    m_downloads->setConnections(state.settings.cloud_connections);
    m_centralsCloud = std::make_unique<ServiceCentralsCloud>(*m_downloads, HTTPRIOFirmware,
                                                             m_session.login, window);
    m_backup = std::make_unique<ThreadedLocalBackup>(m_clock, m_options.backupFolder);

    // The pages share this one bundle: session, central link, window, pacer, state, login sync and
    // trace.
    const PageServices services{m_session, m_lan->link(), window,   *m_pacer,
                                state,     *m_sync,       traceLine};
    // The IR entry pairs the database with the brand list, which may have read nothing when no
    // database was given.
    PageKit kit{window,
                window.statusLine(),
                window,
                state,
                m_session,
                services,
                HTTPRIO1,
                *m_downloads,
                *m_centralsCloud,
                *m_backup,
                *m_cameraLink,
                *m_lan,
                {m_options.irDatabase, m_irBrands.get()},
                m_options.dimmers,
                m_pictures,
                m_options.look};
    // makePages runs the table's factories, and the pages can only be fetched by id after it
    // returns.
    window.makePages(kit);
    using namespace MainPages;
    // Each cast assumes the table made that type at that id, so a pages table given in the options
    // must keep these ids and types.
    m_loginPage = pageOf<LoginPage>(TabSheetLogin);
    m_centrais = pageOf<CentraisPage>(TabSheetCentrais);
    m_dispositivos = pageOf<DispositivosPage>(TabSheetDispositivos);
    m_cortinas = pageOf<CortinasPage>(TabCortinas);
    m_iav = pageOf<IavPage>(TabSheetIAV);
    m_controles = pageOf<ControlesPage>(TabSheetControles);
    m_irs = pageOf<IrsPage>(TabSheetIR);
    m_cameras = pageOf<CamerasPage>(TabCameras);
    m_configuracao = pageOf<ConfiguracaoPage>(TabSheetConfiguracoes);
    m_accountPages = pageOf<AccountPages>(TabCadastro);

    m_firmwareCloud = std::make_unique<ServiceFirmwareCloud>(HTTPRIOFirmware, m_session.login,
                                                             state.settings.sistema, &window);
    m_firmwareMenu =
        new FirmwareMenu(window, services, *m_centrais, *m_firmwareCloud, threadPacer, *m_rfTables);
    m_reportMenu = new ReportMenu(window, services, *m_centrais, *m_downloads, HTTPRIO1, m_clock,
                                  {m_options.dimmers});
    m_replacement =
        new DeviceReplacementUi(window, services, *m_dispositivos, HTTPRIO1, threadPacer);
    // When device replacement wants an IR code, the request goes straight to the IR page's
    // database lookup.
    QObject::connect(m_replacement, &DeviceReplacementUi::irCodeWanted, m_irs,
                     &IrsPage::bancodadosCodigoIr);
    // Asks the main web service for the user id by name and password on every call.
    const GetUsuarioId getUsuarioId = [&HTTPRIO1](const QString &nome, const QString &senha) {
        return GetkivoventrixPortType(true, {}, &HTTPRIO1)->get_usuario_id(nome, senha);
    };
    // The journal is made before the frame, which receives changesKept, and it exists only when a
    // journal folder is set.
    if (!m_options.journalFolder.isEmpty())
        makeJournal();
    // changesKept stays empty when the run keeps no journal.
    std::function<bool()> changesKept;
    if (m_journal)
        changesKept = [this] { return m_journal->capture(); };
    m_frame = new WindowFrame(window, services, *m_upload, getUsuarioId, std::move(changesKept));
    m_frame->SetParametros();
    // An application-wide shortcut, so Ctrl+M works from the monitor and other windows too.
    auto *monitorKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), &window);
    monitorKey->setContext(Qt::ApplicationShortcut);
    QObject::connect(monitorKey, &QShortcut::activated, &window, [this] { openMonitor(); });
    if (m_journal)
        keepJournal(HTTPRIO1);
}

void MainProgram::makeJournal()
{
    // The reason is traced at once, while the message box is deferred.
    m_journal =
        std::make_unique<AccountJournal>(m_options.journalFolder, [this](const QString &reason) {
            trace(u"journal of pending changes not written: "_s + reason);
            // Said once the current event is over: this may come from within a capture.
            QTimer::singleShot(0, m_window.get(), [this, reason] {
                m_window->showMessage(MSG_DIARIO_INDISPONIVEL.arg(reason), MessageIcon::Warning,
                                      MessageButtons::Ok, {});
            });
        });
}

void MainProgram::keepJournal(SoapClient &HTTPRIO1)
{
    // Each resume makes a fresh SyncService on the downloads' account client. The service is kept
    // in m_resumeSync, so the reference in ResumeServices stays valid until the next resume
    // replaces it.
    m_pendingPrompt = std::make_unique<PendingChangesPrompt>(
        *m_window, *m_journal,
        [this] {
            const LoginSession &login = m_session.login;
            m_resumeSync =
                std::make_unique<SoapSyncService>(&m_downloads->accountClient(), login.Nome_Usuario,
                                                  login.Senha_Usuario, login.Id_Usuario);
            return ResumeServices{*m_downloads, *m_resumeSync, login.Id_Usuario,
                                  m_state.settings.cloud_connections,
                                  [this](const QString &line) { trace(line); }};
        },
        [this] { m_centrais->workflow().addNewAccountCentrals(); });
    // At every account download the journal is opened for that account, user and service address,
    // handed to the session, and then offered to the prompt for changes still pending.
    QObject::connect(&m_session.changes, &SessionChanges::accountDownloaded, m_window.get(),
                     [this, &HTTPRIO1] {
                         TBancoDados &account = *m_session.current_bancodados();
                         m_journal->open(account, m_session.login.Nome_Usuario,
                                         m_session.login.Id_Usuario, HTTPRIO1.serviceAddress());
                         m_session.journal = m_journal->journal();
                         m_pendingPrompt->atLogin(account);
                     });
    // The pages change records in their event handlers: whatever they changed is written
    // once the event loop has handled what was queued.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     m_window.get(), [this] {
                         // The check covers teardown, where the journal is reset before the window
                         // that holds this connection.
                         if (m_journal)
                             m_journal->capture();
                     });
}

MainProgram::~MainProgram()
{
    // The embedded browser closes while the window it reports to is whole.
    if (m_configuracao)
        m_configuracao->workflow().destroyBrowser();
    // A running upload and the transfer workers report to the window: they stop first.
    // The pages and the frame go with the window, before the link object and the
    // session they use. A backup still being written finishes before the page that
    // reports its outcome goes.
    m_backup.reset();
    m_upload.reset();
    // Its last capture reads the account, which the pages no longer change.
    m_pendingPrompt.reset();
    m_journal.reset();
    // The centrals' connection threads may be delivering an RF table: they end before
    // the delivery, its pacer and the link go.
    m_kivo->closeConnections();
    m_lan.reset();
    // Members not reset here, such as the cloud services, RF delivery, pacers and session, are
    // destroyed after this body in reverse declaration order, so they outlive the window.
    m_window.reset();
    m_cameraLink.reset();
    m_kivo.reset();
}

MonitorWindow &MainProgram::openMonitor()
{
    // Made on first use as a child of the main window. Its list of centrals is read from the
    // session each time it asks.
    if (!m_monitor)
        m_monitor = new MonitorWindow(
            LanMonitor::process(), *m_window, [this] { return monitorCentrals(m_session); },
            m_window.get());
    // Also brings an existing monitor to the front and gives it focus.
    m_monitor->show();
    m_monitor->raise();
    m_monitor->activateWindow();
    return *m_monitor;
}

void MainProgram::trace(const QString &line) const
{
    // The observer is optional.
    if (m_options.traceObserver)
        m_options.traceObserver(line);
    // m_kivo is null before it is made and after teardown resets it, so lines traced then go only
    // to the observer.
    if (m_kivo)
        m_kivo->BroadcastUDPMessage(line);
}

std::unique_ptr<MainProgram> assembleMainWindow(RunState &state, SoapClient &HTTPRIO1,
                                                SoapClient &HTTPRIOFirmware,
                                                AssemblyOptions options)
{
    return std::make_unique<MainProgram>(state, HTTPRIO1, HTTPRIOFirmware, std::move(options));
}
