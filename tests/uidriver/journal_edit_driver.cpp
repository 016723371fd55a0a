// The assembled desktop program, offscreen, logged in to an account service given on the
// command line, for the journal's kill test. Its run keeps the journal of pending changes
// (and its remembered login) in a folder of its own, so that a killed run leaves the
// journal to the next one.
//
//   journal_edit_driver edit   --server BASE --folder DIR [--from N]
//   journal_edit_driver resume --server BASE --folder DIR
//
// edit: logs in as "demo", opens "Casa Principal" and makes a fixed script of edits
// through the pages' workflows, uploading with the pages' SYNC buttons in between; steps
// before N are taken as done. Each edit step is idempotent, as a user redoing what the
// window had not shown done: redone after a kill it makes nothing twice.
// resume: logs in, answers "upload now" to the pending-changes question and waits for
// the uploads.
//
// Every step prints a line on stdout: "edits begin", "journaled N" once edit step N is in
// the journal, "question" when the pending-changes question came, "left N" with the
// changes still in the journal at the end. Exit code 0 when the journal is empty at the
// end, 2 when changes are left, 1 when a step failed.
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/UploadSync.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "model/journal/AccountJournal.h"
#include "pages/frame/MainFrameFlow.h"
#include "pages/frame/MainPages.h"
#include "tests/support/CentralDatagrams.h"
#include "tests/support/UserInput.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/MainWindowAssembly.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/WebEngineEnvironment.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/CamerasPage.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/ControlesPage.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/IrsPage.h"
#include "ui/pages/LoginPage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kCentralMac = u"00-1A-2B-3C-4D-5E"_s; // "Casa Principal" of the demo account
constexpr int kStepMs = 20000;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Runs the event loop until done() holds or ms have passed. The loop blocks between
// events as the program's own does, so the journal's capture runs as it does there.
bool waitFor(const std::function<bool()> &done, int ms = kStepMs)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

class Driver
{
public:
    Driver(const QString &server, const QString &folder) : m_folder(folder)
    {
        for (const MessageEntry &entry : messageTable())
            *entry.text = QString::fromLatin1(entry.key);
        QDir().mkpath(folder + u"/program"_s);
        setProgramFolder(folder + u"/program"_s);
        state.settings.sistema = u"0"_s;
        state.VersaoFull = true;
        state.settings.limit_channel_mvx = 16; // the radio transmitter's channels
        auto transport = std::make_shared<HttpSoapTransport>(
            std::make_shared<HttpClient>(std::chrono::milliseconds(3000)));
        m_account = std::make_unique<SoapClient>(transport);
        m_firmware = std::make_unique<SoapClient>(transport);
        m_account->setWsdlLocation(server + u"kivosistema/research/webservice.php?wsdl"_s);
        m_firmware->setWsdlLocation(server + u"firmware/server.php?wsdl"_s);

        AssemblyOptions options;
        options.lan = loopbackLan();
        options.pacer = &m_pacer;
        options.workerPacer = &m_pacer;
        options.journalFolder = folder + u"/journal"_s;
        options.messageBox = [this](const QString &text, MessageIcon, MessageButtons buttons,
                                    const QString &) {
            say(u"message: "_s + QString(text).replace(u'\r', u' '));
            if (buttons == MessageButtons::YesNoCancel && text.startsWith(u"MSG_ALTERACOES"_s)) {
                say(u"question"_s);
                return MessageAnswer::Yes; // upload now
            }
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
        };
        m_program = assembleMainWindow(state, *m_account, *m_firmware, std::move(options));
        m_window = &m_program->window();
        m_window->findChild<QTimer *>(u"TimerInicioLogin"_s)->stop();
        m_window->show();
    }
    ~Driver() { m_program.reset(); }

    bool logIn()
    {
        m_window->goToPage(MainPages::TabSheetLogin);
        m_program->loginPage().userNameBox()->setText(u"demo"_s);
        m_program->loginPage().passwordBox()->setText(u"demo1234"_s);
        click(m_window->findChild<PictureBox *>(u"btnLogin"_s));
        if (!waitFor([this] { return m_window->currentPage() == MainPages::TabSheetCentrais; }))
            return false;
        // The search for centrals that follows the login clears what it has not heard.
        auto *search = m_window->findChild<QTimer *>(u"TimerReconhecerCentrais"_s);
        return waitFor([search] { return !search->isActive(); });
    }

    qsizetype pendingChanges()
    {
        AccountJournal *journal = m_program->journal();
        return journal && journal->journal() ? journal->journal()->pending().size() : -1;
    }

    // The central answers the discovery, then is opened as a double click on its tile.
    bool openCentral()
    {
        TBancoDados *db = m_program->session().current_bancodados();
        const int index = db->lcentrais.getIndexByMac(kCentralMac);
        if (index < 0)
            return false;
        TCentral *central = db->lcentrais.Items(index);
        QUdpSocket lan;
        lan.bind(QHostAddress::LocalHost, 0);
        lan.writeDatagram(discoveryAnswer(kCentralMac, "Casa Principal", "V2.01"),
                          QHostAddress::LocalHost, m_program->kivo().listenerPort());
        if (!waitFor([central] { return central->ativo; }))
            return false;
        m_program->centraisPage().workflow().ScrollBoxCentraisItensOnClick(central);
        return waitFor([this] {
            return m_window->currentPage() == MainPages::TabSheetDispositivos && idle();
        });
    }

    // "ADICIONAR" with the device announcing itself while the wait dialog is shown.
    bool registerDevice(int mac, int tipo)
    {
        if (device(mac))
            return true;
        QUdpSocket lan;
        lan.bind(QHostAddress::LocalHost, 0);
        const QByteArray registered =
            "REGISTERED: MAC%" + QByteArray::number(mac) + " V%1 ID%" + QByteArray::number(tipo);
        QTimer::singleShot(100, [&] {
            lan.writeDatagram(registered, QHostAddress::LocalHost,
                              m_program->kivo().listenerPort());
        });
        m_window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s)->click();
        return device(mac) != nullptr;
    }

    bool renameDevice(int mac, const QString &nome)
    {
        TDispositivos *d = device(mac);
        if (!d)
            return false;
        if (d->nome != nome)
            m_program->dispositivosPage().workflow().renameDevice(d, nome);
        return true;
    }

    bool deleteDevice(int mac)
    {
        if (TDispositivos *d = device(mac))
            m_program->dispositivosPage().workflow().ApagaItemDispositivo(d);
        return true;
    }

    // The bulk dialog of the radio transmitter's page: curtains and lamps until it has
    // `wanted` channels.
    bool addRadioChannels(int wanted)
    {
        TDispositivos *transmitter = device(1);
        if (!transmitter)
            return false;
        m_program->dispositivosPage().workflow().ScrollBoxDispositivosItensOnClick(transmitter);
        RadioMotorsWorkflow &radio = m_program->cortinasPage().workflow();
        const int missing = wanted - radio.liveChannelCount();
        if (missing > 0)
            radio.addMany({.curtain = true, .lamp = true, .quantity = missing / 2});
        return radio.liveChannelCount() == wanted;
    }

    // A new code on the IR blaster's remote control "TV Sala".
    bool addIrCode(int wanted)
    {
        TDispositivos *blasterDevice = device(2);
        if (!blasterDevice)
            return false;
        m_program->dispositivosPage().workflow().ScrollBoxDispositivosItensOnClick(blasterDevice);
        Tiavs *blaster = m_program->session().current_iav;
        if (!blaster)
            return false;
        for (Tiavscanais *remote : blaster->liavscanais) {
            if (remote->nome != u"TV Sala"_s || remote->id < 0)
                continue;
            m_program->controlesPage().workflow().ScrollBoxIAVsCanaisOnClick(remote);
            IrCodesWorkflow &codes = m_program->irsPage().workflow();
            while (codes.liveCodeCount() < wanted && codes.AdicionarIRClick()) {
            }
            return codes.liveCodeCount() == wanted;
        }
        return false;
    }

    bool renameCameras(const QString &nome)
    {
        TCentral *central = m_program->session().current_central;
        for (TCameraJSONRecognized *camera : central->lcameras) {
            if (camera->id >= 0 && camera->NomeApresentacao != nome)
                m_program->camerasPage().workflow().renameCamera(camera, nome);
        }
        return true;
    }

    // A SYNC button: the central's upload sweep in the background.
    bool sync()
    {
        m_program->frame().flow().run(NavigationAction::Sync);
        return waitFor([this] { return !m_program->upload().backgroundSyncRunning(); }, 60000);
    }

    // Lets the event loop go idle, so that what the step changed is in the journal.
    void settle()
    {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    RunState state;

private:
    bool idle() const { return !m_window->frmAbout()->isVisible(); }

    TDispositivos *device(int mac) const
    {
        const TCentral *central = m_program->session().current_central;
        if (!central)
            return nullptr;
        for (TDispositivos *d : central->ldispositivos) {
            if (d->mac == mac && d->id >= 0)
                return d;
        }
        return nullptr;
    }

    QString m_folder;
    VirtualPacer m_pacer;
    std::unique_ptr<SoapClient> m_account;
    std::unique_ptr<SoapClient> m_firmware;
    std::unique_ptr<MainProgram> m_program;
    TMainEstrutura *m_window = nullptr;
};

int finish(Driver &driver)
{
    const qsizetype left = driver.pendingChanges();
    say(u"left %1"_s.arg(left));
    return left == 0 ? 0 : 2;
}

int edit(Driver &driver, int from)
{
    if (!driver.openCentral()) {
        say(u"failed: open the central"_s);
        return 1;
    }
    say(u"edits begin"_s);
    struct Step
    {
        const char *name;
        std::function<bool()> make;
    };
    const QList<Step> steps{
        {"add a plug", [&] { return driver.registerDevice(40, 1); }},
        {"add a keypad dimmer", [&] { return driver.registerDevice(41, 2); }},
        {"rename the plug", [&] { return driver.renameDevice(10, u"Tomada Sala"_s); }},
        {"rename the new dimmer", [&] { return driver.renameDevice(41, u"Dimmer Cozinha"_s); }},
        {"delete the finder", [&] { return driver.deleteDevice(12); }},
        {"sync", [&] { return driver.sync(); }},
        {"add a micro module", [&] { return driver.registerDevice(42, 24); }},
        {"add radio channels", [&] { return driver.addRadioChannels(8); }},
        {"sync", [&] { return driver.sync(); }},
        {"add IR codes", [&] { return driver.addIrCode(6); }},
        {"rename the camera", [&] { return driver.renameCameras(u"Garagem"_s); }},
        {"delete the access interface", [&] { return driver.deleteDevice(13); }},
        {"sync", [&] { return driver.sync(); }},
    };
    for (int i = 0; i < steps.size(); ++i) {
        const bool upload = QByteArray(steps[i].name) == "sync";
        if (i + 1 < from && !upload)
            continue;
        say(u"step %1 %2"_s.arg(i + 1).arg(QLatin1String(steps[i].name)));
        if (!steps[i].make()) {
            say(u"failed: "_s + QLatin1String(steps[i].name));
            return 1;
        }
        driver.settle();
        if (!upload)
            say(u"journaled %1"_s.arg(i + 1));
    }
    return finish(driver);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QCommandLineParser parser;
    const QCommandLineOption server(u"server"_s, u"Account service base."_s, u"URL"_s);
    const QCommandLineOption folder(u"folder"_s, u"The run's user data folder."_s, u"DIR"_s);
    const QCommandLineOption from(u"from"_s, u"First edit step to make."_s, u"N"_s, u"1"_s);
    parser.addOptions({server, folder, from});
    parser.addPositionalArgument(u"mode"_s, u"edit or resume"_s);
    parser.process(app);
    const QString mode = parser.positionalArguments().value(0);
    if (!parser.isSet(server) || !parser.isSet(folder) ||
        (mode != u"edit"_s && mode != u"resume"_s)) {
        std::fprintf(stderr, "usage: journal_edit_driver edit|resume --server URL --folder DIR\n");
        return 64;
    }
    Driver driver(parser.value(server), parser.value(folder));
    if (!driver.logIn()) {
        say(u"failed: login"_s);
        return 1;
    }
    say(u"logged in"_s);
    if (mode == u"resume"_s)
        return finish(driver);
    return edit(driver, parser.value(from).toInt());
}
