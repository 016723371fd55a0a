/*
 * End-to-end start-up tests that run KivoStartup in a temporary copy of the built program folder.
 * Each test writes its own Sistema.ncs, with geolocation and the region servers pointed at a
 * loopback HTTP server. makeStartup keeps LAN traffic on localhost, uses a virtual pacer and
 * routes message boxes and trace lines into recorders. The tests then inspect the window, the run
 * state, the service clients, logged Qt warnings and UDP trace datagrams. Helpers cap event-loop
 * time, count shown boxes and answer the administrator-code dialog. TfrmAbout timing and page
 * screenshots for both brands are covered as well.
 */
#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "app/TerminationSignals.h"
#include "cloud/ServerRegion.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "ui/MainPageTable.h"
#include "ui/ScreenshotOnStart.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/TfrmPassword.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/LoginPage.h"
#include "ui/startup/IrConverterLibrary.h"
#include "ui/startup/KivoStartup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// This is the number of pages savePages grabs when asked for every page.
const int kShippedPages = int(mainPageTable().size());

// A nested event loop lets timers and queued events fire during the wait, which a plain sleep
// would not.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void sendKey(QWidget *target, QEvent::Type type, int key)
{
    // sendEvent delivers at once, so the key is handled before this returns.
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void keyRelease(QWidget *target, int key)
{
    sendKey(target, QEvent::KeyRelease, key);
}

// A program folder copied from the build's, with its own settings; geolocation and the
// account service are served on loopback and trace lines go to a loopback socket.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every file is copied except kivo-config* and Sistema.ncs, so each test's own settings
        // are the only ones present.
        const QDir source(TestPaths::programDir());
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = source.relativeFilePath(file);
            if (relative.startsWith(u"kivo-config"_s) || relative == u"Sistema.ncs"_s)
                continue;
            // QFile::copy does not create folders, so the target's parent path is made first.
            QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
            QFile::copy(file, dir.filePath(relative));
        }
        setProgramFolder(dir.path());
        // Port 0 lets the system choose a port; makeStartup sets the centrals port to it, so trace
        // datagrams land on this socket.
        traceSocket.bind(QHostAddress::LocalHost, 0);
        server.setHandler(
            [this](const LoopbackHttpServer::Request &request) { return answer(request); });
    }

    void TearDown() override
    {
        startup.reset();
        setProgramFolder({});
        ClearMessages();
    }

    LoopbackHttpServer::Answer answer(const LoopbackHttpServer::Request &request)
    {
        // Geolocation requests (target starting /json) get the fixture's JSON. Any other request
        // is answered as the account service.
        if (request.target.startsWith("/json"))
            return {200, "OK", "application/json", geolocation};
        // A status other than 200 simulates a failing account server.
        if (adminStatus != 200)
            return {adminStatus, "Server Error", "text/plain", "down"};
        const SoapService &service = accountService();
        // get_usuario_id answers with adminId, which tests change between requests.
        return {200, "OK", "text/xml; charset=utf-8",
                buildSoapResponse(service, *service.find(u"get_usuario_id"_s), adminId.load())};
    }

    void writeSettings(const QByteArray &sist, const QString &geolocationBase)
    {
        QFile file(dir.filePath(u"Sistema.ncs"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The SIST section comes from the test. Geolocation uses the given base, and both the
        // brazil and singapore servers point at the loopback server.
        file.write("[SIST]\n" + sist + "\n[SERVERS]\ngeolocation=" + geolocationBase.toUtf8() +
                   "\nbrazil=" + server.baseUrl().toUtf8() +
                   "\nsingapore=" + server.baseUrl().toUtf8() + "\n");
        // The brand picture tables as shipped: without them every brand picture would
        // repeat whatever picture was read last.
        QFile shipped(TestPaths::programDir() + u"/Sistema.ncs"_s);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray tables = shipped.readAll();
        // Everything from the shipped [KIVO] section on is appended; the +1 skips the newline. If
        // the marker were missing, indexOf gives -1, +1 gives 0, and the whole shipped file would
        // be appended.
        file.write(tables.mid(tables.indexOf("\n[KIVO]") + 1));
    }

    KivoStartup &makeStartup(const std::function<void(StartupOptions &)> &adjust = {})
    {
        StartupOptions options;
        // The converter comes from the build tree, and every listen and TCP port is 0 on localhost
        // so parallel runs do not collide.
        options.irConverterSource = TestPaths::buildDir() + u"/irconv/libirconv.so"_s;
        options.lan.listenAddress = QHostAddress::LocalHost;
        options.lan.listenPort = 0;
        options.lan.tcpAddress = QHostAddress::LocalHost;
        options.lan.tcpPort = 0;
        options.lan.broadcastAddress = u"127.0.0.1"_s;
        options.lan.centralPort = traceSocket.localPort();
        options.pacer = &pacer;
        // Two seconds bounds how long an unreachable geolocation can hold start-up.
        options.geolocationTimeout = 2s;
        options.messageBox = [this](const QString &text, MessageIcon icon, MessageButtons buttons,
                                    const QString &caption) {
            return boxes.showMessage(text, icon, buttons, caption);
        };
        options.traceObserver = [this](const QString &line) { traces << line; };
        // adjust runs last, so a test can override any default here.
        if (adjust)
            adjust(options);
        // The assignment builds the new KivoStartup before the old one is destroyed; tests that
        // need a clean start reset startup first.
        startup = std::make_unique<KivoStartup>(options);
        return *startup;
    }

    // From now on, ms milliseconds at most: then any modal box is closed and every event
    // loop ends with 99, so that a start-up or message loop that would hang fails instead.
    void limitTo(int ms)
    {
        limitClock.start();
        // The timer checks every 100 ms. After `ms` it closes any modal widget and exits the
        // running loop with 99, so a hang fails instead of blocking.
        QObject::connect(&limit, &QTimer::timeout, &limit, [this, ms] {
            if (limitClock.elapsed() < ms)
                return;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QApplication::exit(99);
        });
        limit.start(100);
    }

    QByteArray receivedTraces()
    {
        QByteArray all;
        // Reading goes on until no datagram arrives within 50 ms, and each datagram is joined with
        // a newline.
        while (traceSocket.hasPendingDatagrams() || traceSocket.waitForReadyRead(50)) {
            QByteArray datagram(int(traceSocket.pendingDatagramSize()), '\0');
            traceSocket.readDatagram(datagram.data(), datagram.size());
            all += datagram + '\n';
        }
        return all;
    }

    QTemporaryDir dir;
    LoopbackHttpServer server;
    QUdpSocket traceSocket;
    VirtualPacer pacer;
    RecordingUserInteraction boxes;
    QStringList traces;
    // The lat and lon values reappear in the window title as "(40.5,-74.25)".
    QByteArray geolocation = R"({"countryCode":"US","lat":40.5,"lon":-74.25,"city":"Newark"})";
    std::atomic<int> adminId{0};
    std::atomic<int> adminStatus{200};
    std::unique_ptr<KivoStartup> startup;
    QTimer limit;
    QElapsedTimer limitClock;
};

// qInstallMessageHandler takes a plain function without context, so the target list is reached
// through this global.
QStringList *g_warnings = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only warnings are kept; other message types are dropped while a WarningLog lives.
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(text);
}

// Collects the warnings logged while it lives.
struct WarningLog
{
    // The previous handler is saved here and put back by the destructor.
    WarningLog() : previous(qInstallMessageHandler(recordWarning)) { g_warnings = &lines; }
    ~WarningLog()
    {
        qInstallMessageHandler(previous);
        g_warnings = nullptr;
    }
    bool contains(const QString &part) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const QString &line) { return line.contains(part); });
    }
    QStringList lines;
    QtMessageHandler previous;
};

// Counts the message boxes that show.
struct BoxWatch : QObject
{
    BoxWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is app-wide, so it sees the Show event of every QMessageBox; returning false
        // lets every event through.
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
            ++shown;
        return false;
    }
    int shown = 0;
};

TEST_F(StartupTest, ReachesTheLoginPageWithBrandVersionRegionAndLocation)
{
    writeSettings("software_type=0\nsystem_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    TMainEstrutura *window = startup->mainWindow();
    ASSERT_NE(window, nullptr);
    wait(20); // TimerInicioLogin

    EXPECT_EQ(window->currentPage(), MainPages::TabSheetLogin);
    // Brand name, two spaces, file version, region code, then the coordinates from the geolocation
    // reply.
    const QString expected =
        u"Kivo - Software de Configuração  "_s + FileVersion() + u" - BR (40.5,-74.25)"_s;
    EXPECT_EQ(window->windowTitle(), expected);
    EXPECT_EQ(window->appTitle, expected);
    EXPECT_EQ(startup->state().sigla_server, u"BR"_s);
    EXPECT_EQ(startup->HTTPRIO1()->wsdlLocation(),
              server.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);
    EXPECT_TRUE(boxes.messages.isEmpty());

    // The IR code database is opened when an IR dialog first needs it, not at start-up;
    // its brand list then comes with names in upper case.
    for (const QString &name : QSqlDatabase::connectionNames())
        EXPECT_FALSE(QSqlDatabase::database(name, false).isOpen()) << name.toStdString();
    const TIRMarcas &marcas = startup->program()->irBrands().brands();
    ASSERT_GE(marcas.Count(), 15);
    EXPECT_EQ(marcas.GetMarcaIR(0)->nome, u"AUREVIA"_s);

    // Captions come from the message table; the trace lines went out on the LAN link.
    EXPECT_EQ(window->findChild<QPushButton *>(u"btnCentraisVoltar"_s)->text(), BT_VOLTAR);
    EXPECT_FALSE(BT_VOLTAR.isEmpty());
    EXPECT_TRUE(traces.contains(u"Kivo system chosen"_s));
    EXPECT_TRUE(traces.contains(u"SRV-BR"_s));
    // Unlike `traces`, this reads what actually arrived on the UDP socket.
    EXPECT_TRUE(receivedTraces().contains("Main Forms loaded"));

    // The converter library was written beside the program.
    EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(irConverterLibraryName))));
}

// The hidden server list re-points both service clients; it stays hidden and changes
// neither the country nor the title.
TEST_F(StartupTest, HiddenServerListChangesTheRegionServer)
{
    writeSettings("software_type=0\nsystem_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    TMainEstrutura *window = startup->mainWindow();
    auto *servers = window->findChild<QComboBox *>(u"cbbServidor"_s);
    ASSERT_NE(servers, nullptr);
    const QString title = window->windowTitle();

    // Index 1 of the hidden list is the China server, as the CN code and wsdl checks confirm.
    servers->setCurrentIndex(1);
    const QString china = defaultServerBases().china;
    EXPECT_EQ(startup->state().sigla_server, u"CN"_s);
    EXPECT_EQ(startup->HTTPRIO1()->wsdlLocation(), accountWsdlLocation(china, false));
    EXPECT_EQ(startup->HTTPRIOFirmware()->wsdlLocation(), firmwareWsdlLocation(china));
    EXPECT_TRUE(traces.contains(u"CHANGED TO SRV-CN"_s));
    EXPECT_TRUE(servers->isHidden());
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(startup->state().country, u"US"_s);
}

// A start-up without network: its trace lines are refused at once (port 0, nothing is
// sent) and geolocation is unreachable. The failed trace lines go to the log and no box
// shows (real boxes, which would stop start-up as they do for a user); asked to exit
// after its screenshot, the run ends.
TEST_F(StartupTest, OfflineStartupShowsNoBoxAndEndsAfterItsScreenshot)
{
    // Port 1 on loopback refuses connections, so geolocation fails fast.
    writeSettings("software_type=0\nsystem_type=0", u"http://127.0.0.1:1/"_s);
    const QString shot = dir.filePath(u"offline.png"_s);
    qputenv("KIVO_SCREENSHOT", shot.toUtf8());
    BoxWatch boxWatch;
    WarningLog log;
    makeStartup([](StartupOptions &options) {
        // With no messageBox callback, real QMessageBoxes are used and BoxWatch would count them.
        options.messageBox = {};
        options.lan.centralPort = 0;
    });
    // Ten seconds at most, so a hang ends with 99 instead of code 0.
    limitTo(10000);
    ScreenshotOnStart::arm([this](int code) { startup->requestExit(code); }, 50);
    const bool started = startup->run();
    // exec runs only if start-up succeeded; -1 marks a run that never started.
    const int code = started ? startup->exec() : -1;
    // The variable is unset so later tests do not take screenshots.
    qunsetenv("KIVO_SCREENSHOT");

    EXPECT_TRUE(started);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(QFile::exists(shot));
    EXPECT_EQ(boxWatch.shown, 0);
    EXPECT_TRUE(log.contains(u"trace line not sent"_s));
    EXPECT_TRUE(traces.contains(u"Exception. Choosing SRV-SG"_s));
}

// SIGTERM ends the program without the close question, and what was not uploaded is
// written to the log. Handled before the message loop runs (as during start-up), it
// keeps the loop from starting.
TEST_F(StartupTest, TerminationSignalEndsTheProgramWithoutTheCloseQuestion)
{
    writeSettings("software_type=0\nsystem_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    TBancoDados &db = startup->program()->session().newDatabase({});
    // One modified device gives the expected "1 change(s) not uploaded" log line.
    db.addDevice(db.addCentral())->modificado = true;
    const TerminationSignals termination([this](int signal) { startup->endOnSignal(signal); });
    ASSERT_TRUE(termination.installed());
    WarningLog log;
    limitTo(10000);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The signal is handled after raise returns, so the test polls until the log line appears.
    EXPECT_TRUE(waitUntil([&log] { return log.contains(u"ending on signal %1"_s.arg(SIGTERM)); }));
    EXPECT_TRUE(log.contains(u"1 change(s) not uploaded"_s));

    // exec returns 0 at once because the exit was already requested.
    EXPECT_EQ(startup->exec(), 0);
    EXPECT_TRUE(boxes.messages.isEmpty());

    // Qt keeps an exit asked outside any loop until a loop runs: one that ends at once
    // clears it, so that the event loops of the tests after this one run.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(StartupTest, UnreachableGeolocationFallsBackToSingapore)
{
    // software_type=1 gives the Celora brand; with geolocation unreachable the title ends with SG
    // and empty coordinates.
    writeSettings("software_type=1", u"http://127.0.0.1:1/"_s);
    ASSERT_TRUE(makeStartup().run());
    EXPECT_EQ(startup->state().sigla_server, u"SG"_s);
    EXPECT_TRUE(startup->mainWindow()->windowTitle().startsWith(u"Celora"_s));
    EXPECT_TRUE(startup->mainWindow()->windowTitle().endsWith(u" - SG ()"_s));
    EXPECT_TRUE(traces.contains(u"Exception. Choosing SRV-SG"_s));
}

// A second program of the same user says that one is running and ends before it makes a
// window, a socket or a request; the first goes on. Once the first has ended, the program
// starts again.
TEST_F(StartupTest, ASecondProgramSaysOneIsRunningAndEnds)
{
    writeSettings("software_type=0\nsystem_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    // Moving the first instance out keeps makeStartup's assignment from destroying it, so the
    // second run sees it still alive.
    std::unique_ptr<KivoStartup> first = std::move(startup);
    ASSERT_TRUE(boxes.messages.isEmpty());
    // This baseline shows the refused run makes no request.
    const qsizetype requests = server.requests().size();

    EXPECT_FALSE(makeStartup().run());
    EXPECT_EQ(startup->mainWindow(), nullptr);
    EXPECT_EQ(startup->lanLink(), nullptr);
    EXPECT_EQ(server.requests().size(), requests);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_FALSE(MSG_PROGRAMA_EM_EXECUCAO.isEmpty());
    EXPECT_EQ(boxes.messages[0].text, MSG_PROGRAMA_EM_EXECUCAO);
    EXPECT_EQ(boxes.messages[0].icon, MessageIcon::Warning);
    ASSERT_NE(first->mainWindow(), nullptr);
    EXPECT_TRUE(first->mainWindow()->isVisible());

    // Once both are destroyed, a third run succeeds, so the running-program check is released when
    // the first instance ends.
    startup.reset();
    first.reset();
    EXPECT_TRUE(makeStartup().run());
}

TEST_F(StartupTest, MissingIrDatabaseShowsTheErrorAndStops)
{
    writeSettings("software_type=0", server.baseUrl());
    // Without the IR database, start-up stops before making a window, a LAN link or any request.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"IRS.FDB"_s)));
    EXPECT_FALSE(makeStartup().run());
    EXPECT_EQ(startup->mainWindow(), nullptr);
    EXPECT_EQ(startup->lanLink(), nullptr);
    ASSERT_EQ(boxes.messages.size(), 1);
    // The text is the open error, three carriage returns, then at least one more character of
    // detail, which is why the size must exceed the base plus 3.
    EXPECT_TRUE(boxes.messages[0].text.startsWith(SISTEMA_MENSAGEM_ERRO_OPEN_BD + u"\r\r\r"_s));
    EXPECT_GT(boxes.messages[0].text.size(), SISTEMA_MENSAGEM_ERRO_OPEN_BD.size() + 3);
    EXPECT_EQ(boxes.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(StartupTest, DamagedSettingsStartWithDefaultsAndLogWhatWasIgnored)
{
    WarningLog warnings;
    writeSettings("software_type=1\nsystem_type=full\nlimit_chan", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    EXPECT_FALSE(startup->state().VersaoFull);
    EXPECT_TRUE(warnings.contains(
        u"settings: Sistema.ncs: system_type \"full\" is not a number; ignored"_s));
    EXPECT_TRUE(warnings.contains(u"settings: Sistema.ncs: line 4 \"limit_chan\" ignored"_s));
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(StartupTest, ShippedSettingsStartInNormalMode)
{
    // Full (technician) mode is set where it is wanted, as the demo does.
    ASSERT_TRUE(
        QFile::copy(TestPaths::programDir() + u"/Sistema.ncs"_s, dir.filePath(u"Sistema.ncs"_s)));
    // readStartupSettings reads from the program folder set in SetUp.
    EXPECT_FALSE(readStartupSettings().fullMode());
}

TEST_F(StartupTest, ExistingConverterLibraryIsNeverReplaced)
{
    QFile existing(dir.filePath(QLatin1String(irConverterLibraryName)));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("older library");
    existing.close();
    // Extraction reports success even when the file exists, and leaves its contents untouched.
    EXPECT_TRUE(extractIrConverterLibrary(TestPaths::buildDir() + u"/irconv/libirconv.so"_s,
                                          dir.path() + u"/"_s));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "older library");
}

// Answers the administrator-code dialog once it is open: types the code and presses
// Enter, then closes the dialog if it is still open.
void answerAdminDialog(const QString &code, bool *opened)
{
    // A zero timer fires in the next event loop, which is the dialog's modal loop opened by the
    // key release.
    QTimer::singleShot(0, [code, opened] {
        auto *dialog = qobject_cast<TfrmPassword *>(QApplication::activeModalWidget());
        *opened = dialog != nullptr;
        if (!dialog)
            return;
        dialog->edtSenha->setText(code);
        sendKey(dialog->edtSenha, QEvent::KeyPress, Qt::Key_Return);
        // The dialog is rejected if Return left it open, so the modal loop always ends.
        if (dialog->isVisible())
            dialog->reject();
    });
}

TEST_F(StartupTest, AdministratorCodeTogglesTheFullMode)
{
    writeSettings("software_type=0\nsystem_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    TMainEstrutura *window = startup->mainWindow();
    auto *register_ = window->findChild<QPushButton *>(u"btnLoginCadastrese"_s);

    bool opened = false;
    // F11, F11, F7 arms the sequence, as the flags below confirm.
    for (const auto key : {Qt::Key_F11, Qt::Key_F11, Qt::Key_F7})
        keyRelease(startup->program()->loginPage().userNameBox(), key);
    MainFrameFlow &flow = startup->program()->frame().flow();
    EXPECT_FALSE(flow.bF11);
    EXPECT_TRUE(flow.bF7);

    // A non-zero id means the code is accepted. The request carries user root and the trimmed code
    // "secret".
    adminId = 7;
    answerAdminDialog(u" secret "_s, &opened);
    // This release opens the modal dialog; the call returns only after answerAdminDialog has
    // closed it.
    keyRelease(startup->program()->loginPage().userNameBox(), Qt::Key_F11);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(startup->state().VersaoFull);
    EXPECT_FALSE(register_->isHidden());
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, MSG_ADMIN_LIBERADO);
    EXPECT_EQ(boxes.messages.last().icon, MessageIcon::Warning);
    const QByteArray request = server.requests().last().body;
    EXPECT_TRUE(request.contains(">root<") && request.contains(">secret<"));

    // An id of 0 refuses the code, and full mode stays on.
    adminId = 0;
    answerAdminDialog(u"wrong"_s, &opened);
    keyRelease(startup->program()->loginPage().userNameBox(), Qt::Key_F11);
    keyRelease(startup->program()->loginPage().userNameBox(), Qt::Key_F7);
    EXPECT_EQ(boxes.messages.last().text, MSG_ADMIN_NAO_LIBERADO);
    EXPECT_TRUE(startup->state().VersaoFull);

    // A 500 reply shows the sync error box instead of a refusal.
    adminStatus = 500;
    answerAdminDialog(u"any"_s, &opened);
    keyRelease(startup->program()->loginPage().userNameBox(), Qt::Key_F11);
    keyRelease(startup->program()->loginPage().userNameBox(), Qt::Key_F7);
    EXPECT_EQ(boxes.messages.last().text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(boxes.messages.last().icon, MessageIcon::Error);
}

TEST_F(StartupTest, WindowRefusesToCloseDuringASweep)
{
    writeSettings("software_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    // The close attempt is refused with the sweep message; the flag is restored before the test
    // ends.
    startup->state().bCanClose = false;
    EXPECT_FALSE(startup->mainWindow()->close());
    EXPECT_EQ(boxes.messages.last().text, MSG_SINCRONIZACAO_EXECUTANDO);
    startup->state().bCanClose = true;
}

TEST(TfrmAbout, TimedTextsUnder46CharactersGetTheLargerFont)
{
    TfrmAbout about;
    // 45 characters get 14 pt and 46 get 10 pt. The second call's 10 ms timeout has passed after
    // wait(40), so the pop-up is hidden.
    about.ShowFormTimed(QString(45, u'x'), 10000);
    EXPECT_EQ(about.Text1->font().pointSize(), 14);
    EXPECT_TRUE(about.isVisible());
    about.ShowFormTimed(QString(46, u'x'), 10);
    EXPECT_EQ(about.Text1->font().pointSize(), 10);
    wait(40);
    EXPECT_FALSE(about.isVisible());
}

// The second line says how far a long operation has got; showing the pop-up again (the
// next operation) starts without it.
TEST(TfrmAbout, DetailLineShowsUnderTheTextUntilThePopUpIsShownAgain)
{
    TfrmAbout about;
    about.ShowForm(u"Comunicando com o servidor"_s);
    EXPECT_TRUE(about.Detail->isHidden());
    about.ShowDetail(u"central 12 of 50: 31/61"_s);
    EXPECT_TRUE(about.Detail->isVisible());
    EXPECT_EQ(about.Detail->text(), u"central 12 of 50: 31/61"_s);
    // The detail line sits clear of the animation image.
    EXPECT_FALSE(about.Detail->geometry().intersects(about.imgAnimacao->geometry()));
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    EXPECT_TRUE(about.grab().save(folder + u"/wait-detail.png"_s));
    about.ShowForm(u"Sincronizando"_s);
    EXPECT_TRUE(about.Detail->isHidden());
    about.CloseForm();
}

void savePages(TMainEstrutura *window, const QString &brand, bool everyPage)
{
    // The window and the task bar show the brand's icon, and the banner its own picture.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32).isNull()) << brand.toStdString();
    const QImage top(TestPaths::programDir() + u"/images/%1/top_sistema.png"_s.arg(brand));
    ASSERT_FALSE(top.isNull());
    // The picture is converted to the file's format first, so only pixels are compared.
    EXPECT_EQ(window->findChild<PictureBox *>(u"ImageTop"_s)
                  ->picture()
                  .toImage()
                  .convertToFormat(top.format()),
              top)
        << brand.toStdString();
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    // With everyPage false only page 0 is grabbed.
    const int pages = everyPage ? kShippedPages : 1;
    for (int i = 0; i < pages; ++i) {
        window->goToPage(i);
        QApplication::processEvents();
        const QString name = window->pgcBody->widget(i)->objectName();
        // Files are named startup-<brand>-<index>-<page object name>.png, with the index padded to
        // two digits, such as 03.
        EXPECT_TRUE(window->grab().save(u"%1/startup-%2-%3-%4.png"_s.arg(folder, brand)
                                            .arg(i, 2, 10, QLatin1Char('0'))
                                            .arg(name)));
    }
}

TEST_F(StartupTest, ScreenshotsOfThePagesInBothBrands)
{
    // The icon is cleared so the check in savePages shows that start-up set it.
    QApplication::setWindowIcon({});
    writeSettings("software_type=0\nsystem_type=1", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    savePages(startup->mainWindow(), u"kivo"_s, true);
    // The first program is destroyed before the second brand runs; while it lived, a second run
    // would be refused.
    startup.reset();

    writeSettings("software_type=1\nsystem_type=1", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    savePages(startup->mainWindow(), u"celora"_s, true);
}

} // namespace
