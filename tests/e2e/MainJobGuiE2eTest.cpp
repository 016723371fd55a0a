#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/UploadSync.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserInput.h"
#include "tests/support/VirtualPacer.h"
#include "ui/BrandLook.h"
#include "ui/MainWindowAssembly.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/LoginPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The lab's centrals (main_job_e2e.sh starts them): the demo account's two and a new one.
const QString kCasaPrincipal = u"00-1A-2B-3C-4D-5E"_s;
const QString kCasaDePraia = u"00-1A-2B-3C-4D-6F"_s;
const QString kNewCentral = u"00-1A-2B-3C-4D-8C"_s;
// The address of the keypad dimmer the new central announces after "REGISTER DEVICE".
constexpr int kAnnouncedDevice = 12;

// Steps that reach the cloud or the LAN get this long.
constexpr int kStepMs = 15000;

// Keys as the user types them, delivered to the widget with the focus.
void type(QWidget *w, const QString &text)
{
    w->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

struct Box
{
    QString text;
    MessageIcon icon;
};

// The desktop program as start-up puts it together, on a copy of the program folder whose
// servers are the lab's cloud simulator, driven only through its widgets. The LAN side
// uses the program's own addresses and ports: it broadcasts, so it runs only in the lab.
class MainJobGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("KIVO_NETLAB"))
            GTEST_FAIL() << "broadcasts: run only through tools/netlab run-pc";
        const QString folder = qEnvironmentVariable("KIVO_E2E_PROGRAM_DIR");
        ASSERT_FALSE(folder.isEmpty()) << "KIVO_E2E_PROGRAM_DIR names the program folder";
        setProgramFolder(folder);
        state.settings = readStartupSettings();
        state.brandImages = BrandImages(state.settings.brandPictures);
        TranslateMessages(state.settings.lang);
        state.sigla_server = u"BR"_s;

        auto transport = std::make_shared<HttpSoapTransport>(std::make_shared<HttpClient>());
        account = std::make_unique<SoapClient>(transport);
        firmware = std::make_unique<SoapClient>(transport);
        const ServerBases &bases = state.settings.servers;
        pointClientsAt(*account, *firmware,
                       accountWsdlLocation(bases.brazil, state.settings.bHomologacao),
                       firmwareWsdlLocation(bases.brazil));
    }

    void TearDown() override
    {
        program.reset();
        setProgramFolder({});
        ClearMessages();
    }

    void start(bool full)
    {
        state.VersaoFull = full;
        AssemblyOptions options;
        options.messageBox = [this](const QString &text, MessageIcon icon, MessageButtons buttons,
                                    const QString &) {
            QMutexLocker lock(&boxesMutex);
            boxes.append({text, icon});
            EXPECT_NE(icon, MessageIcon::Error) << text.toStdString();
            EXPECT_NE(icon, MessageIcon::Warning) << text.toStdString();
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
        };
        options.workerPacer = &workerPacer;
        options.look = BrandLook(state.settings.sistema, state.brandImages);
        program = assembleMainWindow(state, *account, *firmware, std::move(options));
        window = &program->window();
        window->appTitle = window->windowTitle();
        window->show();
        mode = full ? u"full"_s : u"reduced"_s;
    }

    template <class T = QWidget>
    T *widget(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // A button as the user sees it: shown and enabled, or the click is not made.
    bool press(const QString &name)
    {
        QWidget *button = widget(name);
        if (!button || !button->isVisible() || !button->isEnabled()) {
            ADD_FAILURE() << name.toStdString() << " cannot be clicked on page "
                          << window->currentPage();
            return false;
        }
        click(button);
        return true;
    }

    // The wait pop-up covers the window modally; the user acts once it has gone.
    bool idle(int ms = kStepMs)
    {
        return waitUntil([this] { return !window->frmAbout()->isVisible(); }, ms);
    }

    bool onPage(int page, int ms = kStepMs)
    {
        return waitUntil([&] { return window->currentPage() == page; }, ms);
    }

    TCentral *central(const QString &mac) const
    {
        const TBancoDados *db = program->session().current_bancodados();
        const int index = db ? db->lcentrais.getIndexByMac(mac) : -1;
        return index >= 0 ? db->lcentrais.Items(index) : nullptr;
    }

    TCentralGatewayIconPanel *centralTile(const QString &mac) const
    {
        return window->findChild<TCentralGatewayIconPanel *>(u"central_"_s + mac);
    }

    TDispositivoGatewayIconPanel *deviceTile(int address) const
    {
        return window->findChild<TDispositivoGatewayIconPanel *>(u"dispositivo_"_s +
                                                                 QString::number(address));
    }

    bool boxShown(const QString &text)
    {
        QMutexLocker lock(&boxesMutex);
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const Box &box) { return box.text == text; });
    }

    void screenshot(const QString &page)
    {
        QApplication::processEvents();
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        QDir().mkpath(folder);
        const QString file = u"%1/e2e_%2_%3_%4.png"_s.arg(folder, mode)
                                 .arg(++shots, 2, 10, QLatin1Char('0'))
                                 .arg(page);
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }

    void logIn()
    {
        ASSERT_TRUE(onPage(MainPages::TabSheetLogin, 2000));
        screenshot(u"login"_s);
        type(program->loginPage().userNameBox(), u"demo"_s);
        type(program->loginPage().passwordBox(), u"demo1234"_s);
        click(widget(u"btnLogin"_s));
        ASSERT_TRUE(onPage(MainPages::TabSheetCentrais)) << window->currentPage();
    }

    // "ENVIAR CONFIGURAÇÕES" on the conclusion page, then the transfer to `mac` to its end.
    void sendConfiguration(const QString &mac)
    {
        ASSERT_TRUE(idle());
        ASSERT_TRUE(press(u"btnConclusaoEnviarConfiguracoes"_s));
        EXPECT_TRUE(boxShown(MSG_DESEJA_ENVIAR_CONFIG));
        auto *status = widget<QLabel>(u"TextEnvioGeral"_s);
        TCentral *target = central(mac);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(waitUntil(
            [&] { return status->text() == LB_CONCLUIDO && target->objetivo == -1; }, kStepMs))
            << "status: " << status->text().toStdString();
        screenshot(u"conclusao_enviado"_s);
    }

    RunState state;
    VirtualPacer workerPacer;
    std::unique_ptr<SoapClient> account;
    std::unique_ptr<SoapClient> firmware;
    std::unique_ptr<MainProgram> program;
    TMainEstrutura *window = nullptr;
    QMutex boxesMutex;
    QList<Box> boxes;
    QString mode;
    int shots = 0;
};

// Full mode: the new central is attached, opened, gets the device it announces, and
// everything goes up to the cloud and into the central.
TEST_F(MainJobGui, FullMode)
{
    start(true);
    ASSERT_NO_FATAL_FAILURE(logIn());

    // Discovery: the account's two centrals are found, the new one is attached.
    ASSERT_TRUE(waitUntil(
        [&] {
            TCentral *added = central(kNewCentral);
            return centralTile(kCasaPrincipal) && centralTile(kCasaDePraia) &&
                   centralTile(kNewCentral) && added && added->id > 0 &&
                   !window->frmAbout()->isVisible();
        },
        kStepMs));
    for (const QString &mac : {kCasaPrincipal, kCasaDePraia, kNewCentral}) {
        EXPECT_TRUE(central(mac)->ativo) << mac.toStdString();
        EXPECT_TRUE(centralTile(mac)->ImageBotaoValida->isVisible()) << mac.toStdString();
    }
    // The tiles show the installed artwork.
    EXPECT_FALSE(centralTile(kNewCentral)->ImageFundo->picture().isNull());
    EXPECT_FALSE(centralTile(kNewCentral)->ImageIcone->picture().isNull());
    screenshot(u"centrais"_s);

    // Opening the new central shows its default devices.
    doubleClick(centralTile(kNewCentral)->ImageFundo);
    ASSERT_TRUE(onPage(MainPages::TabSheetDispositivos)) << window->currentPage();
    ASSERT_TRUE(idle());
    TCentral *added = central(kNewCentral);
    ASSERT_EQ(program->session().current_central, added);
    EXPECT_NE(deviceTile(1), nullptr);
    EXPECT_NE(deviceTile(2), nullptr);
    screenshot(u"dispositivos"_s);

    // "ADICIONAR": the wait dialog is open until the central announces the device.
    ASSERT_TRUE(press(u"btnDispositivosAdicionar"_s));
    ASSERT_TRUE(waitUntil([&] { return deviceTile(kAnnouncedDevice) != nullptr; }, kStepMs));
    TDispositivos *device = deviceTile(kAnnouncedDevice)->device();
    EXPECT_EQ(device->id, 0);
    EXPECT_GT(device->lcargas.Count(), 0);
    EXPECT_FALSE(deviceTile(kAnnouncedDevice)->ImageIcone->picture().isNull());
    EXPECT_TRUE(added->enviar_configuracoes);
    screenshot(u"dispositivos_registrado"_s);

    // SYNC uploads in the background and says so when done.
    ASSERT_TRUE(idle());
    ASSERT_TRUE(press(u"btnDispositivosSync"_s));
    ASSERT_TRUE(waitUntil(
        [&] {
            return boxShown(MSG_SALVO_COM_SUCESSO) && !program->upload().backgroundSyncRunning();
        },
        kStepMs));
    EXPECT_GT(device->id, 0);

    ASSERT_TRUE(press(u"btnDispositivosAvancar"_s));
    ASSERT_TRUE(onPage(MainPages::TabCameras));
    screenshot(u"cameras"_s);

    // Moving on runs the upload sweep and opens the configuration page.
    ASSERT_TRUE(press(u"btnCameraAvancar"_s));
    ASSERT_TRUE(onPage(MainPages::TabSheetConfiguracoes));
    EXPECT_TRUE(idle(5000)) << "the wait pop-up stays over the configuration page";
    screenshot(u"configuracao"_s);

    ASSERT_TRUE(press(u"btnConfiguracaoAvancar"_s));
    ASSERT_TRUE(onPage(MainPages::TabSheetConclusao));
    screenshot(u"conclusao"_s);
    ASSERT_NO_FATAL_FAILURE(sendConfiguration(kNewCentral));
}

// Reduced mode: opening a central leads straight to its configuration, then to sending it.
TEST_F(MainJobGui, ReducedMode)
{
    start(false);
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(waitUntil(
        [&] {
            const TCentral *opened = central(kCasaPrincipal);
            return centralTile(kCasaPrincipal) && centralTile(kCasaDePraia) && opened &&
                   opened->ativo && !window->frmAbout()->isVisible();
        },
        kStepMs));
    EXPECT_FALSE(widget(u"btnCentraisReconhecer"_s)->isVisible());
    EXPECT_FALSE(widget(u"btnCentraisApagar"_s)->isVisible());
    screenshot(u"centrais"_s);

    doubleClick(centralTile(kCasaPrincipal)->ImageFundo);
    ASSERT_TRUE(onPage(MainPages::TabSheetConfiguracoes)) << window->currentPage();
    EXPECT_TRUE(idle(5000)) << "the wait pop-up stays over the configuration page";
    EXPECT_TRUE(central(kCasaPrincipal)->enviar_configuracoes);
    screenshot(u"configuracao"_s);

    ASSERT_TRUE(press(u"btnConfiguracaoAvancar"_s));
    ASSERT_TRUE(onPage(MainPages::TabSheetConclusao));
    screenshot(u"conclusao"_s);
    ASSERT_NO_FATAL_FAILURE(sendConfiguration(kCasaPrincipal));
}

// The program's resident memory in MiB.
double residentMiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// A burst of discovery answers from 16 centrals (burst_e2e.sh sends them from the LAN
// side once the file KIVO_BURST_READY exists, and makes KIVO_BURST_SENT when done) reaches
// the logged-in program: it keeps running and taking events, gives its memory back, and
// shows each central's tile once. Prints the memory and the main thread's longest stall.
TEST_F(MainJobGui, DiscoveryBurst)
{
    const QString ready = qEnvironmentVariable("KIVO_BURST_READY");
    const QString sent = qEnvironmentVariable("KIVO_BURST_SENT");
    const QStringList macs = qEnvironmentVariable("KIVO_BURST_MACS").split(u' ');
    ASSERT_FALSE(ready.isEmpty() || sent.isEmpty()) << "run through burst_e2e.sh";
    ASSERT_EQ(macs.size(), 16);
    start(true);
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_TRUE(idle());
    waitUntil([] { return false; }, 2500); // the discovery pass after the login
    const double before = residentMiB();

    // A timer every 5 ms: the longest gap between two of its ticks is the longest time the
    // main thread took no event.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestStall = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - last);
        last = now;
    });
    ticks.start();
    QFile(ready).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(sent); }, 60000));
    waitUntil([] { return false; }, 3000); // what is still queued
    ticks.stop();
    const double after = residentMiB();

    std::printf("burst: resident %.1f MiB before, %.1f MiB after; longest stall of the main "
                "thread %lld ms\n",
                before, after, static_cast<long long>(longestStall));
    EXPECT_LT(after - before, 30.0);
    for (const QString &mac : macs) {
        EXPECT_EQ(window->findChildren<TCentralGatewayIconPanel *>(u"central_"_s + mac).size(), 1)
            << mac.toStdString();
        ASSERT_NE(central(mac), nullptr) << mac.toStdString();
        EXPECT_TRUE(central(mac)->ativo) << mac.toStdString();
    }
    EXPECT_EQ(program->session().current_bancodados()->lcentrais.Count(), 16);
}

} // namespace
