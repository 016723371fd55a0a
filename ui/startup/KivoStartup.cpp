#include "ui/startup/KivoStartup.h"

#include "app/BrandImages.h"
#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "cloud/HttpClient.h"
#include "cloud/Login.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/kivoventrixPortType.h"
#include "lan/MainWindowLan.h"
#include "lan/Main_Form.h"
#include "lan/transfer/ConfigurationTransferLink.h"
#include "model/TDataModule1.h"
#include "ui/login/MainWindowLogin.h"
#include "ui/main/ConclusionPageHook.h"
#include "ui/main/TfrmAbout.h"
#include "ui/pages/AccountPages.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/MainWindowCentralPages.h"
#include "ui/startup/BrandLook.h"
#include "ui/startup/IrConverterLibrary.h"
#include "ui/startup/TSplashScreen.h"
#include "ui/startup/TransLateComponents.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The updater beside the program, started when the full mode or the account allows it.
const QString kUpdater = u"wyUpdate"_s;

} // namespace

KivoStartup::KivoStartup(StartupOptions options) : m_options(std::move(options))
{
    if (!m_options.pacer) {
        m_ownPacer = std::make_unique<SleepingPacer>();
        m_options.pacer = m_ownPacer.get();
    }
}

KivoStartup::~KivoStartup()
{
    // The workflows are bound to the link and the window; the LAN link reports to the
    // window, so it goes before it.
    m_transfer.reset();
    m_centralPages.reset();
    m_login.reset();
    m_lan.reset();
    m_kivo.reset();
    m_window.reset();
}

void KivoStartup::trace(const QString &line) const
{
    if (m_options.traceObserver)
        m_options.traceObserver(line);
    if (m_kivo)
        m_kivo->BroadcastUDPMessage(line);
}

void KivoStartup::showStartupError(const QString &text)
{
    if (m_options.messageBox) {
        m_options.messageBox(text, MessageIcon::Error, MessageButtons::Ok, {});
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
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
    const QString &sistema = m_state.settings.sistema;

    if (sistema == u"0"_s)
        QApplication::setWindowIcon(QIcon(sAppDir + u"kivo.ico"_s));
    else if (sistema == u"1"_s)
        QApplication::setWindowIcon(QIcon(sAppDir + u"celora.ico"_s));

    m_splash = std::make_unique<TSplashScreen>();
    if (sistema == u"0"_s)
        m_splash->setSplashPicture(brandImage(u"KIVO"_s, u"kivo_img_splash"_s));
    else if (sistema == u"1"_s)
        m_splash->setSplashPicture(brandImage(u"CELORA"_s, u"celo_img_splash"_s));
    m_splash->show();
    m_splash->repaint();

    extractIrConverterLibrary(m_options.irConverterSource, sAppDir);

    TranslateMessages(m_state.settings.lang);

    m_dataModule = std::make_unique<TDataModule1>(sAppDir + u"IRS.FDB"_s);
    if (!m_dataModule->connect()) {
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
        MainWindowServices services;
        services.state = &m_state;
        services.pacer = m_options.pacer;
        services.irDatabase = m_dataModule.get();
        services.trace = [this](const QString &line) { trace(line); };
        services.messageBox = m_options.messageBox;
        services.get_usuario_id = [this](const QString &nome, const QString &senha) {
            return GetkivoventrixPortType(true, {}, m_account.get())->get_usuario_id(nome, senha);
        };
        m_window = std::make_unique<TMainEstrutura>(std::move(services));
        m_window->cdsPropriedadesDimmer = &m_dimmers;
        m_kivo = std::make_unique<TMainKivo>(m_options.lan, *m_window);
        connectPages();
    } catch (const std::exception &error) {
        showStartupError(SISTEMA_MENSAGEM_ERRO_SYNC);
        if (m_kivo)
            trace(u"Exception: "_s + QString::fromUtf8(error.what()));
        m_transfer.reset();
        m_centralPages.reset();
        m_login.reset();
        m_lan.reset();
        m_kivo.reset();
        m_window.reset();
        m_splash.reset();
        return false;
    }
    trace(u"Main Forms loaded"_s);

    // The theme notice of old systems never applies here: themes are always on.
    TfrmAbout *about = m_window->frmAbout();
    applyBrandLook(sistema, m_window.get(), about);
    applyCommonLook(sistema, m_window.get(), about);
    TransLateComponents(m_window.get());
    m_window->markStep(m_window->pgcBody->currentIndex());

    auto *tmrWizardOrvin = new QTimer(m_window.get());
    tmrWizardOrvin->setObjectName(u"tmrWizardOrvin"_s);
    tmrWizardOrvin->setInterval(100);

    trace(u"TCP defines ok"_s);
    m_window->iEnvioFalho = 0;

    QString caption = m_window->windowTitle() + u"  "_s + FileVersion();
    trace(u"File version:"_s + FileVersion());
    if (m_state.settings.bHomologacao)
        caption += u"(  HOMOLOGATION VERSION  )"_s;
    m_window->setWindowTitle(caption);

    chooseRegion();

    m_window->SetParametros();
    if (m_state.settings.VersaoFull || m_window->current_parametros.cliente_atualiza_software)
        startUpdater();
    m_window->appTitle = m_window->windowTitle();

    m_window->findChild<QCheckBox *>(u"chkLembrarUsuario"_s)
        ->setChecked(m_state.settings.bSavedUser);
    m_splash.reset();

    m_window->show();
    if (m_state.settings.bSavedUser) {
        m_window->EditUsuario->setText(m_state.settings.Nome_Usuario);
        m_window->EditSenha->setText(m_state.settings.Senha_Usuario);
        m_window->loginSession.Nome_Usuario = m_state.settings.Nome_Usuario;
        m_window->loginSession.Senha_Usuario = m_state.settings.Senha_Usuario;
        m_window->LoginClick();
    }
    return true;
}

void KivoStartup::connectPages()
{
    const TraceFunction traceLine = [this](const QString &line) { trace(line); };
    m_lan = std::make_unique<MainWindowLan>(*m_kivo);
    m_login = connectMainWindowLogin(*m_window, m_state, *m_account, traceLine);
    connectMainWindowAccountPages(*m_window, m_state, *m_account, m_login.get());
    m_centralPages =
        connectMainWindowCentralPages(*m_window, m_state, *m_options.pacer, *m_kivo, *m_lan,
                                      *m_account, *m_firmware, m_login->downloads(), traceLine);
    m_transfer =
        connectConclusionPage(*m_window, m_state, *m_options.pacer, *m_kivo, *m_lan,
                              &m_centralPages->dispositivos->workflow().dispositivoReconhecimento);
}

void KivoStartup::chooseRegion()
{
    RegionSettings settings;
    settings.bases = readServerBases();
    settings.using_china = m_state.settings.using_china;
    settings.bHomologacao = m_state.settings.bHomologacao;
    // The geolocation services get a short limit of their own: start-up waits for them.
    HttpClient geolocation(m_options.geolocationTimeout);
    const HttpGet get = [&geolocation](const QUrl &url) { return geolocation.get(url); };
    const RegionChoice choice = chooseServerRegion(get, settings, *m_options.pacer,
                                                   [this](const QString &line) { trace(line); });
    m_state.country = choice.country;
    m_state.loc = choice.loc;
    m_state.city = choice.city;
    m_state.sigla_server = choice.sigla_server;
    pointClientsAt(*m_account, *m_firmware, choice.accountWsdl, choice.firmwareWsdl);
    m_window->setWindowTitle(m_window->windowTitle() + choice.captionSuffix);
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
    const int code = QApplication::exec();
    m_dimmers.clear();
    m_transfer.reset();
    m_centralPages.reset();
    m_login.reset();
    m_lan.reset();
    m_kivo.reset();
    TrimAppMemorySize();
    return code;
}
