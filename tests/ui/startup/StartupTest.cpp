#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "pages/frame/MainPages.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/TfrmPassword.h"
#include "ui/main/WindowFrame.h"
#include "ui/startup/IrConverterLibrary.h"
#include "ui/startup/KivoStartup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void sendKey(QWidget *target, QEvent::Type type, int key)
{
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
        const QDir source(TestPaths::programDir());
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = source.relativeFilePath(file);
            if (relative.startsWith(u"kivo-config"_s) || relative == u"Sistema.ncs"_s)
                continue;
            QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
            QFile::copy(file, dir.filePath(relative));
        }
        setProgramFolder(dir.path());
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
        if (request.target.startsWith("/json"))
            return {200, "OK", "application/json", geolocation};
        if (adminStatus != 200)
            return {adminStatus, "Server Error", "text/plain", "down"};
        const SoapService &service = accountService();
        return {200, "OK", "text/xml; charset=utf-8",
                buildSoapResponse(service, *service.find(u"get_usuario_id"_s), adminId.load())};
    }

    void writeSettings(const QByteArray &sist, const QString &geolocationBase)
    {
        QFile file(dir.filePath(u"Sistema.ncs"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SIST]\n" + sist + "\n[SERVERS]\ngeolocation=" + geolocationBase.toUtf8() +
                   "\nbrazil=" + server.baseUrl().toUtf8() +
                   "\nsingapore=" + server.baseUrl().toUtf8() + "\n");
    }

    KivoStartup &makeStartup()
    {
        StartupOptions options;
        options.irConverterSource = TestPaths::buildDir() + u"/irconv/libirconv.so"_s;
        options.lan.listenAddress = QHostAddress::LocalHost;
        options.lan.listenPort = 0;
        options.lan.tcpAddress = QHostAddress::LocalHost;
        options.lan.tcpPort = 0;
        options.lan.broadcastAddress = u"127.0.0.1"_s;
        options.lan.centralPort = traceSocket.localPort();
        options.pacer = &pacer;
        options.geolocationTimeout = 2s;
        options.messageBox = [this](const QString &text, MessageIcon icon, MessageButtons buttons,
                                    const QString &caption) {
            return boxes.showMessage(text, icon, buttons, caption);
        };
        options.traceObserver = [this](const QString &line) { traces << line; };
        startup = std::make_unique<KivoStartup>(options);
        return *startup;
    }

    QByteArray receivedTraces()
    {
        QByteArray all;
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
    QByteArray geolocation = R"({"countryCode":"US","lat":40.5,"lon":-74.25,"city":"Newark"})";
    std::atomic<int> adminId{0};
    std::atomic<int> adminStatus{200};
    std::unique_ptr<KivoStartup> startup;
};

TEST_F(StartupTest, ReachesTheLoginPageWithBrandVersionRegionAndLocation)
{
    writeSettings("software_type=0\nsystem_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    TMainEstrutura *window = startup->mainWindow();
    ASSERT_NE(window, nullptr);
    wait(20); // TimerInicioLogin

    EXPECT_EQ(window->currentPage(), MainPages::TabSheetLogin);
    const QString expected =
        u"Kivo - Software de Configuração  "_s + FileVersion() + u" - BR (40.5,-74.25)"_s;
    EXPECT_EQ(window->windowTitle(), expected);
    EXPECT_EQ(window->appTitle, expected);
    EXPECT_EQ(startup->state().sigla_server, u"BR"_s);
    EXPECT_EQ(startup->HTTPRIO1()->wsdlLocation(),
              server.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);
    EXPECT_TRUE(boxes.messages.isEmpty());

    // The brand list was read from the IR code database, names in upper case.
    const TIRMarcas &marcas = startup->program()->current_listamarcasir();
    ASSERT_GE(marcas.Count(), 15);
    EXPECT_EQ(marcas.GetMarcaIR(0)->nome, u"AUREVIA"_s);

    // Captions come from the message table; the trace lines went out on the LAN link.
    EXPECT_EQ(window->findChild<QPushButton *>(u"btnCentraisVoltar"_s)->text(), BT_VOLTAR);
    EXPECT_FALSE(BT_VOLTAR.isEmpty());
    EXPECT_TRUE(traces.contains(u"Kivo system chosen"_s));
    EXPECT_TRUE(traces.contains(u"SRV-BR"_s));
    EXPECT_TRUE(receivedTraces().contains("Main Forms loaded"));

    // The converter library was written beside the program.
    EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(irConverterLibraryName))));
}

TEST_F(StartupTest, UnreachableGeolocationFallsBackToSingapore)
{
    writeSettings("software_type=1", u"http://127.0.0.1:1/"_s);
    ASSERT_TRUE(makeStartup().run());
    EXPECT_EQ(startup->state().sigla_server, u"SG"_s);
    EXPECT_TRUE(startup->mainWindow()->windowTitle().startsWith(u"Celora"_s));
    EXPECT_TRUE(startup->mainWindow()->windowTitle().endsWith(u" - SG ()"_s));
    EXPECT_TRUE(traces.contains(u"Exception. Choosing SRV-SG"_s));
}

TEST_F(StartupTest, MissingIrDatabaseShowsTheErrorAndStops)
{
    writeSettings("software_type=0", server.baseUrl());
    ASSERT_TRUE(QFile::remove(dir.filePath(u"IRS.FDB"_s)));
    EXPECT_FALSE(makeStartup().run());
    EXPECT_EQ(startup->mainWindow(), nullptr);
    EXPECT_EQ(startup->lanLink(), nullptr);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(SISTEMA_MENSAGEM_ERRO_OPEN_BD + u"\r\r\r"_s));
    EXPECT_GT(boxes.messages[0].text.size(), SISTEMA_MENSAGEM_ERRO_OPEN_BD.size() + 3);
    EXPECT_EQ(boxes.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(StartupTest, ExistingConverterLibraryIsNeverReplaced)
{
    QFile existing(dir.filePath(QLatin1String(irConverterLibraryName)));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("older library");
    existing.close();
    EXPECT_TRUE(extractIrConverterLibrary(TestPaths::buildDir() + u"/irconv/libirconv.so"_s,
                                          dir.path() + u"/"_s));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "older library");
}

// Answers the administrator-code dialog once it is open: types the code and presses
// Enter, then closes the dialog if it is still open.
void answerAdminDialog(const QString &code, bool *opened)
{
    QTimer::singleShot(0, [code, opened] {
        auto *dialog = qobject_cast<TfrmPassword *>(QApplication::activeModalWidget());
        *opened = dialog != nullptr;
        if (!dialog)
            return;
        dialog->edtSenha->setText(code);
        sendKey(dialog->edtSenha, QEvent::KeyPress, Qt::Key_Return);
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
    for (const auto key : {Qt::Key_F11, Qt::Key_F11, Qt::Key_F7})
        keyRelease(window->EditUsuario, key);
    MainFrameFlow &flow = startup->program()->frame().flow();
    EXPECT_FALSE(flow.bF11);
    EXPECT_TRUE(flow.bF7);

    adminId = 7;
    answerAdminDialog(u" secret "_s, &opened);
    keyRelease(window->EditUsuario, Qt::Key_F11);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(startup->state().settings.VersaoFull);
    EXPECT_FALSE(register_->isHidden());
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, MSG_ADMIN_LIBERADO);
    EXPECT_EQ(boxes.messages.last().icon, MessageIcon::Warning);
    const QByteArray request = server.requests().last().body;
    EXPECT_TRUE(request.contains(">root<") && request.contains(">secret<"));

    adminId = 0;
    answerAdminDialog(u"wrong"_s, &opened);
    keyRelease(window->EditUsuario, Qt::Key_F11);
    keyRelease(window->EditUsuario, Qt::Key_F7);
    EXPECT_EQ(boxes.messages.last().text, MSG_ADMIN_NAO_LIBERADO);
    EXPECT_TRUE(startup->state().settings.VersaoFull);

    adminStatus = 500;
    answerAdminDialog(u"any"_s, &opened);
    keyRelease(window->EditUsuario, Qt::Key_F11);
    keyRelease(window->EditUsuario, Qt::Key_F7);
    EXPECT_EQ(boxes.messages.last().text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(boxes.messages.last().icon, MessageIcon::Error);
}

TEST_F(StartupTest, WindowRefusesToCloseDuringASweep)
{
    writeSettings("software_type=0", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    startup->state().bCanClose = false;
    EXPECT_FALSE(startup->mainWindow()->close());
    EXPECT_EQ(boxes.messages.last().text, MSG_SINCRONIZACAO_EXECUTANDO);
    startup->state().bCanClose = true;
}

TEST(TfrmAbout, TimedTextsUnder46CharactersGetTheLargerFont)
{
    TfrmAbout about;
    about.ShowFormTimed(QString(45, u'x'), 10000);
    EXPECT_EQ(about.Text1->font().pointSize(), 14);
    EXPECT_TRUE(about.isVisible());
    about.ShowFormTimed(QString(46, u'x'), 10);
    EXPECT_EQ(about.Text1->font().pointSize(), 10);
    wait(40);
    EXPECT_FALSE(about.isVisible());
}

void savePages(TMainEstrutura *window, const QString &brand, bool everyPage)
{
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    const int pages = everyPage ? MainPages::Count : 1;
    for (int i = 0; i < pages; ++i) {
        window->goToPage(i);
        QApplication::processEvents();
        const QString name = window->pgcBody->widget(i)->objectName();
        EXPECT_TRUE(window->grab().save(u"%1/startup-%2-%3-%4.png"_s.arg(folder, brand)
                                            .arg(i, 2, 10, QLatin1Char('0'))
                                            .arg(name)));
    }
}

TEST_F(StartupTest, ScreenshotsOfThePagesInBothBrands)
{
    writeSettings("software_type=0\nsystem_type=1", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    savePages(startup->mainWindow(), u"kivo"_s, true);
    startup.reset();

    writeSettings("software_type=1\nsystem_type=1", server.baseUrl());
    ASSERT_TRUE(makeStartup().run());
    savePages(startup->mainWindow(), u"celora"_s, true);
}

} // namespace
