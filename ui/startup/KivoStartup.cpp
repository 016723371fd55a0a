#include "ui/startup/KivoStartup.h"

#include "app/BrandImages.h"
#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "app/UserDataFolder.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/SyncCounters.h"
#include "cloud/UploadSync.h"
#include "cloud/kivoventrixPortType.h"
#include "lan/Main_Form.h"
#include "model/Session.h"
#include "model/TDataModule1.h"
#include "model/journal/AccountJournal.h"
#include "pages/login/LoginWorkflow.h"
#include "ui/BrandLook.h"
#include "ui/controls/MessageBoxLook.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/LoginPage.h"
#include "ui/startup/IrConverterLibrary.h"
#include "ui/startup/TSplashScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <cstring>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The updater beside the program, started when the full mode or the account allows it.
const QString kUpdater = u"wyUpdate"_s;

} // namespace

KivoStartup::KivoStartup(StartupOptions options) : m_options(std::move(options)) {}

KivoStartup::~KivoStartup() = default;

void KivoStartup::trace(const QString &line) const
{
    if (m_options.traceObserver)
        m_options.traceObserver(line);
    if (m_program)
        m_program->kivo().BroadcastUDPMessage(line);
}

void KivoStartup::showStartupError(const QString &text, MessageIcon icon)
{
    if (m_options.messageBox) {
        m_options.messageBox(text, icon, MessageButtons::Ok, {});
        return;
    }
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                    QApplication::applicationName(), text, QMessageBox::Ok);
    applyMessageBoxLook(box, icon);
    box.exec();
}

bool KivoStartup::claimTheRun()
{
    if (m_runLock)
        return true;
    auto lock = std::make_unique<QLockFile>(writableFile(u"kivo-config.lock"_s));
    // Taken over only from a program that is gone, however long it ran.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError)
        return false;
    // A folder where no lock can be made (read-only) starts the program as before.
    m_runLock = std::move(lock);
    return true;
}

bool KivoStartup::run()
{
    // Steps 1 to 3: program folder, dimmer catalogue, the settings of section SIST.
    const QString sAppDir = programFolder();
    try {
        m_dimmers = readDimmerCatalogueFile(programFile(u"listas\\cdsPropriedadesDimmer.xml"_s));
    } catch (const std::exception &) {
        // Without the catalogue the dimmer dialog offers no load kinds; nothing else needs it.
        m_dimmers.clear();
    }
    m_state.settings = readStartupSettings();
    TranslateMessages(m_state.settings.lang);
    // One program per user: a second one would listen on the centrals' port beside the
    // first and share its journals. Asked before any window or socket is made.
    if (!claimTheRun()) {
        showStartupError(MSG_PROGRAMA_EM_EXECUCAO, MessageIcon::Warning);
        return false;
    }
    m_state.brandImages = BrandImages(m_state.settings.brandPictures);
    m_state.VersaoFull = m_state.settings.fullMode();
    m_state.savedUserInUse = m_state.settings.bSavedUser;
    // The program starts with the defaults in place of what it could not use; the log
    // says what that was.
    for (const QString &ignored : m_state.settings.ignored)
        qWarning("settings: %s", qPrintable(ignored));
    const QString &sistema = m_state.settings.sistema;

    // The brand's icon, rendered beside the program from the brand artwork.
    if (sistema == u"0"_s)
        QApplication::setWindowIcon(QIcon(sAppDir + u"kivo.png"_s));
    else if (sistema == u"1"_s)
        QApplication::setWindowIcon(QIcon(sAppDir + u"celora.png"_s));

    m_splash = std::make_unique<TSplashScreen>();
    if (sistema == u"0"_s)
        m_splash->setSplashPicture(m_state.brandImages.brandImage(u"KIVO"_s, u"kivo_img_splash"_s));
    else if (sistema == u"1"_s)
        m_splash->setSplashPicture(
            m_state.brandImages.brandImage(u"CELORA"_s, u"celo_img_splash"_s));
    m_splash->show();
    m_splash->repaint();

    // Unpacked with the user's other writable files, never into an installed program.
    extractIrConverterLibrary(m_options.irConverterSource, writableFolder());

    m_dataModule = std::make_unique<TDataModule1>(sAppDir + u"IRS.FDB"_s);
    // Opened when an IR dialog first needs it; a missing database is still said here.
    if (!m_dataModule->available()) {
        showStartupError(SISTEMA_MENSAGEM_ERRO_OPEN_BD + u"\r\r\r"_s + m_dataModule->lastError());
        QApplication::processEvents();
        m_splash.reset();
        return false;
    }

    m_http = std::make_shared<HttpClient>();
    auto transport = std::make_shared<HttpSoapTransport>(m_http);
    m_account = std::make_unique<SoapClient>(transport);
    m_firmware = std::make_unique<SoapClient>(transport);

    try {
        AssemblyOptions options;
        options.lan = m_options.lan;
        options.messageBox = m_options.messageBox;
        options.traceObserver = m_options.traceObserver;
        options.pacer = m_options.pacer;
        options.irDatabase = m_dataModule.get();
        options.dimmers = m_dimmers;
        options.journalFolder = writableFolder() + u"journal/"_s;
        // Read after the splash picture, as the brand pictures always were.
        options.look = BrandLook(sistema, m_state.brandImages);
        m_program = assembleMainWindow(m_state, *m_account, *m_firmware, std::move(options));
    } catch (const std::exception &error) {
        showStartupError(SISTEMA_MENSAGEM_ERRO_SYNC);
        if (m_options.traceObserver)
            m_options.traceObserver(u"Exception: "_s + QString::fromUtf8(error.what()));
        m_program.reset();
        m_splash.reset();
        return false;
    }
    TMainEstrutura *window = &m_program->window();
    trace(u"Main Forms loaded"_s);

    // The theme notice of old systems never applies here: themes are always on.
    if (sistema == u"1"_s)
        trace(u"Celora System chosen"_s);
    else if (sistema == u"0"_s)
        trace(u"Kivo system chosen"_s);

    auto *tmrWizardOrvin = new QTimer(window);
    tmrWizardOrvin->setObjectName(u"tmrWizardOrvin"_s);
    tmrWizardOrvin->setInterval(100);

    trace(u"TCP defines ok"_s);
    m_state.iEnvioFalho = 0;

    QString caption = window->windowTitle() + u"  "_s + FileVersion();
    trace(u"File version:"_s + FileVersion());
    if (m_state.settings.bHomologacao)
        caption += u"(  HOMOLOGATION VERSION  )"_s;
    window->setWindowTitle(caption);

    chooseRegion();
    connectServerList();

    m_program->frame().SetParametros();
    if (m_state.VersaoFull || m_program->session().current_parametros.cliente_atualiza_software)
        startUpdater();
    window->appTitle = window->windowTitle();

    LoginPage &loginPage = m_program->loginPage();
    loginPage.rememberBox()->setChecked(m_state.settings.bSavedUser);
    m_splash.reset();

    window->show();
    if (m_state.settings.bSavedUser) {
        loginPage.userNameBox()->setText(m_state.settings.Nome_Usuario);
        loginPage.passwordBox()->setText(m_state.settings.Senha_Usuario);
        LoginSession &login = m_program->session().login;
        login.Nome_Usuario = m_state.settings.Nome_Usuario;
        login.Senha_Usuario = m_state.settings.Senha_Usuario;
        loginPage.LoginClick();
    }
    return true;
}

void KivoStartup::chooseRegion()
{
    m_region = regionSettingsOf(m_state.settings);
    // The geolocation services get a short limit of their own: start-up waits for them.
    HttpClient geolocation(m_options.geolocationTimeout);
    const HttpGet get = [&geolocation](const QUrl &url) { return geolocation.get(url); };
    SleepingPacer sleeping;
    Pacer &pacer = m_options.pacer ? *m_options.pacer : sleeping;
    const RegionChoice choice =
        chooseServerRegion(get, m_region, pacer, [this](const QString &line) { trace(line); });
    m_state.country = choice.country;
    m_state.loc = choice.loc;
    m_state.city = choice.city;
    m_state.sigla_server = choice.sigla_server;
    pointClientsAt(*m_account, *m_firmware, choice.accountWsdl, choice.firmwareWsdl);
    TMainEstrutura &window = m_program->window();
    window.setWindowTitle(window.windowTitle() + choice.captionSuffix);
}

// The list stays hidden; a change of its item re-points both service clients. It
// changes neither the country nor the window title.
void KivoStartup::connectServerList()
{
    QComboBox *servers = m_program->loginPage().serverList();
    QObject::connect(servers, &QComboBox::currentIndexChanged, servers, [this](int index) {
        applyManualServerChoice(index, m_region, *m_account, *m_firmware, m_state.sigla_server,
                                [this](const QString &line) { trace(line); });
    });
}

void KivoStartup::startUpdater()
{
    const QString folder = programFolder();
    const QString updater = folder + kUpdater;
    if (QFile::exists(updater))
        QProcess::startDetached(updater, {u"/quickcheck"_s, u"/noerr"_s}, folder);
}

int KivoStartup::exec()
{
    const int code = m_exitCode ? *m_exitCode : QApplication::exec();
    m_dimmers.clear();
    m_program.reset();
    TrimAppMemorySize();
    return code;
}

void KivoStartup::requestExit(int code)
{
    if (!m_exitCode)
        m_exitCode = code;
    QApplication::exit(*m_exitCode);
}

void KivoStartup::endOnSignal(int signal)
{
    int pending = 0;
    bool sweepRunning = false;
    bool kept = false;
    if (m_program) {
        pending = CountNeedSync(m_program->session().current_bancodados());
        sweepRunning = m_program->upload().backgroundSyncRunning();
        kept = m_program->journal() && m_program->journal()->capture();
    }
    qWarning("ending on signal %d (%s): %d change(s) not uploaded%s%s", signal, strsignal(signal),
             pending, sweepRunning ? ", an upload sweep was running" : "",
             kept ? ", every change not uploaded is kept in the journal of pending changes" : "");
    requestExit(0);
}
