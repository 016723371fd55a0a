/*
 * Runs the configuration page with a real QWebEngineView against a CloudSimulatorThread loaded
 * with the demo seed, with every server base pointed at the simulator and the page-load watchdog
 * cut to 400 ms. SetUp also makes central 1 current and fills the session login with the user
 * "demo" and the MD5 hex digest of its password. The tests read back what the site received
 * through siteRequests, which filters the simulator's log. They cover the POST and GET login
 * forms, a port nobody listens on, which ends on the error page, and closing the window while a
 * page loads.
 */
#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "pages/frame/MainPages.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/ConfiguracaoPage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The configuration page of the assembled program with the real browser engine, opening
// the site pages of the cloud simulator (demo seed) on loopback for the demo user's
// central "Casa Principal" (id 1). The load watchdog is shortened to keep the test quick.
class ConfiguracaoPageGuiTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        MSG_ACESSANDO_SITE_CONFIGURACAO = u"Acessando o site de configuração"_s;
        cloudsim::SimulatorOptions options;
        options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
        QString error;
        // The simulator has to run before its baseUrl is given to the servers below.
        ASSERT_TRUE(cloud.start(options, &error)) << error.toStdString();
        state.sigla_server = u"BR"_s;
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        // All three regional bases get the same URL, so whichever server is chosen the requests
        // reach the simulator.
        pointSiteAt(cloud.baseUrl());
        window->resize(1024, 700);
        window->show();
        // A short interval lets the unreachable-site test reach the error page quickly.
        window->findChild<QTimer *>(u"tmrPageLoaded"_s)->setInterval(kWatchdogMs);

        Session &session = program->session();
        TBancoDados &db = session.newDatabase({1, 0});
        TCentral *central = db.addCentral();
        central->id = 1;
        central->nome = u"Casa Principal"_s;
        session.current_central = central;
        session.login.Id_Usuario = 1;
        session.login.Nome_Usuario = u"demo"_s;
        // The password is kept as its digest, and the site requests are expected to carry this
        // same digest as "pass".
        session.login.Senha_Usuario = digest;
    }

    void TearDown() override
    {
        // Destroys the program, and with it the window's browser, before the messages are cleared.
        program.reset();
        ClearMessages();
    }

    void pointSiteAt(const QString &base)
    {
        ServerBases &servers = state.settings.servers;
        servers.brazil = servers.singapore = servers.china = base;
    }

    QWebEngineView *browser() const { return window->findChild<QWebEngineView *>(u"crm"_s); }
    ConfigurationWorkflow &workflow() { return program->configuracaoPage().workflow(); }

    // The site requests the simulator logged, as their logged fields.
    std::vector<nlohmann::ordered_json> siteRequests(const QString &page)
    {
        std::vector<nlohmann::ordered_json> found;
        cloud.run([&](cloudsim::CloudSimulator &sim) {
            for (const auto &entry : sim.log().entries()) {
                // Log entries without a service or operation read as empty strings, so they never
                // match.
                if (entry.value("service", "") == "site" &&
                    QString::fromStdString(entry.value("operation", "")).endsWith(page))
                    found.push_back(entry["parameters"]);
            }
        });
        return found;
    }

    // The text the browser shows.
    QString shownText()
    {
        QString text;
        bool done = false;
        // toPlainText answers through a callback; if none arrives within three seconds the text
        // stays empty.
        browser()->page()->toPlainText([&](const QString &t) {
            text = t;
            done = true;
        });
        waitUntil([&] { return done; }, 3000);
        return text;
    }

    void screenshot(const QString &name)
    {
        const QString shots = TestPaths::buildDir() + u"/screenshots"_s;
        QDir().mkpath(shots);
        // Let the compositor draw the last frame.
        waitUntil([] { return false; }, 300);
        window->grab().save(shots + u"/"_s + name + u".png"_s);
    }

    static constexpr int kWatchdogMs = 400;
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("demo1234", QCryptographicHash::Md5).toHex());
    CloudSimulatorThread cloud;
};

TEST_F(ConfiguracaoPageGuiTest, CeloraPostLogsInAndThePopUpClosesOnTheThirdPage)
{
    // With sistema "1" the site is entered by a POST to the kivosistema login page.
    state.settings.sistema = u"1"_s;
    program->frame().flow().goToConfiguracao();
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(window->frmAbout()->isVisible());

    // The entry page and its two follow-ups: the pop-up closes on the third.
    ASSERT_TRUE(waitUntil([&] { return siteRequests(u"painel.php"_s).size() == 2; }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !window->frmAbout()->isVisible(); }, 5000));
    // After the third page the load counter is back to zero and the page counts as loaded.
    EXPECT_EQ(workflow().ICountLoad, 0);
    EXPECT_TRUE(workflow().FLoaded);

    const auto entry = siteRequests(u"/kivosistema/research/login_e_central.php"_s);
    ASSERT_EQ(entry.size(), 1u);
    // For sistema "1" the form sends client "3"; lang "0" is the default language setting.
    const nlohmann::ordered_json expected = {{"method", "POST"},
                                             {"content_type", "application/x-www-form-urlencoded"},
                                             {"client", "3"},
                                             {"user", "demo"},
                                             {"pass", digest.toStdString()},
                                             {"central", "1"},
                                             {"lang", "0"}};
    EXPECT_EQ(entry[0], expected);
    EXPECT_TRUE(program->session().current_central->enviar_configuracoes);
    screenshot(u"configuracao-site"_s);

    // Leaving the page closes the browser; coming back opens a new one and logs in again.
    program->frame().flow().goToCentral();
    EXPECT_EQ(browser(), nullptr);
    EXPECT_FALSE(workflow().hasBrowser());
    program->frame().flow().goToConfiguracao();
    ASSERT_NE(browser(), nullptr);
    // A second logged entry request shows that the new browser logged in again.
    EXPECT_TRUE(waitUntil(
        [&] { return siteRequests(u"/kivosistema/research/login_e_central.php"_s).size() == 2; },
        5000));
    // Moving to the conclusion page closes the browser as well.
    window->goToPage(MainPages::TabSheetConclusao);
    EXPECT_EQ(browser(), nullptr);
}

TEST_F(ConfiguracaoPageGuiTest, KivoGetCarriesAwkwardValuesWhole)
{
    state.settings.sistema = u"0"_s;
    state.settings.lang = 1;
    // A name with "&", "+", a space, an accented letter and "=" checks that each GET parameter
    // arrives whole.
    program->session().login.Nome_Usuario = u"de&mo +é=1"_s;
    program->frame().flow().goToConfiguracao();
    ASSERT_TRUE(waitUntil(
        [&] { return !siteRequests(u"/kivo/web/research/login_e_central.php"_s).empty(); }, 5000));
    const auto entry = siteRequests(u"/kivo/web/research/login_e_central.php"_s)[0];
    // For sistema "0" the site is entered by GET with client "2", and lang follows the setting.
    const nlohmann::ordered_json expected = {{"method", "GET"},      {"client", "2"},
                                             {"user", "de&mo +é=1"}, {"pass", digest.toStdString()},
                                             {"central", "1"},       {"lang", "1"}};
    EXPECT_EQ(entry, expected);
}

TEST_F(ConfiguracaoPageGuiTest, UnreachableSiteShowsTheErrorPageAfterTheWatchdog)
{
    // A loopback port nobody listens on.
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port; the probe closes at the end of the block,
        // leaving the port unused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    pointSiteAt(u"http://127.0.0.1:%1/"_s.arg(closedPort));
    state.settings.sistema = u"1"_s;
    program->frame().flow().goToConfiguracao();
    EXPECT_TRUE(window->frmAbout()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return shownText().contains(u"Erro ao carregar a página."_s); },
                          kWatchdogMs + 5000));
    // The error page is loaded with a local base URL instead of the site's.
    EXPECT_EQ(browser()->url(), QUrl(u"http://localhost/"_s));
    EXPECT_TRUE(shownText().contains(u"Por favor verifique sua rede e sua internet"_s));
    EXPECT_FALSE(window->frmAbout()->isVisible());
    screenshot(u"configuracao-erro"_s);
}

TEST_F(ConfiguracaoPageGuiTest, ClosingTheWindowDuringALoadIsClean)
{
    state.settings.sistema = u"1"_s;
    program->frame().flow().goToConfiguracao();
    ASSERT_NE(browser(), nullptr);
    QPointer<QWebEngineView> view = browser();
    // The pop-up is closed before the window so nothing stays open when the program is destroyed.
    window->frmAbout()->CloseForm();
    window->close();
    program.reset();
    // The QPointer turns null once the view is destroyed with the program.
    EXPECT_TRUE(view.isNull());
    // Events still queued for the browser find nothing to act on.
    waitUntil([] { return false; }, 200);
}

} // namespace
