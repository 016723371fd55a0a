/*
 * Tests makeWebSiteRequest's choice of address, method and encoding, and the configuration
 * workflow's handling of its embedded browser. FakeView makes a FakeBrowser that logs each call as
 * a text line, and it keeps the workflow's Events so that tests fire loadStarted and loadEnded by
 * hand. A shared count of live browsers lets createBrowser check that there is only one browser at
 * a time. The fixture's open() sets the brand, region, current central and password, builds a new
 * workflow and calls AcessaConfiguracao. The tests then check the loading page, the login request,
 * the wait pop-up, the page count, the watchdog's error page and teardown.
 */
#include "pages/configuration/ConfigurationWorkflow.h"
#include "app/Messages.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "pages/configuration/ConfigurationView.h"
#include "pages/configuration/WebSiteRequest.h"
#include "tests/pages/PagesFixture.h"
#include "tests/support/RecordingLocalBackup.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// The fields of a query or form body as the site decodes them.
QMap<QString, QString> fields(const QString &encoded)
{
    // QMap::insert replaces an existing key, so a repeated field keeps only its last value. The
    // tests count '&' separately for that reason.
    QMap<QString, QString> map;
    const QUrlQuery query(encoded);
    // FullyDecoded turns each percent escape back into its character, so values compare with the
    // raw strings.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        map.insert(key, value);
    return map;
}

// A WebSiteLogin built in field order. The user value mixes '&', '=', a space, '+' and a non-ASCII
// letter, and each of these must be escaped to arrive whole. As the next test shows, 42 and 1
// arrive as the central and lang fields.
WebSiteLogin login(const QString &sistema, const QString &sigla = u"BR"_s, bool homolog = false)
{
    return {sistema,
            sigla,
            homolog,
            u"http://br.test/"_s,
            u"http://sg.test/"_s,
            u"http://cn.test:81/"_s,
            u"a&b=c d+é"_s,
            u"0cc175b9c0f1b6a831c399e269772661"_s,
            42,
            1};
}

TEST(WebSiteRequest, AddressesByBrandRegionAndHomologation)
{
    struct Case
    {
        QString sistema, sigla;
        bool homolog;
        WebSiteRequest::Kind kind;
        QString address;
    };
    // Sistema "0" always goes to the Brazil server with a GET, even for region "SG". Sistema "1"
    // picks the server by region, with a POST, and homologation adds "_homologacao" to the path.
    // An unknown region or sistema gives Kind::None and an empty address.
    const QList<Case> cases{
        {u"0"_s, u"SG"_s, false, WebSiteRequest::Kind::Get,
         u"http://br.test/kivo/web/research/login_e_central.php"_s},
        {u"1"_s, u"BR"_s, false, WebSiteRequest::Kind::Post,
         u"http://br.test/kivosistema/research/login_e_central.php"_s},
        {u"1"_s, u"SG"_s, false, WebSiteRequest::Kind::Post,
         u"http://sg.test/kivosistema/research/login_e_central.php"_s},
        {u"1"_s, u"CN"_s, true, WebSiteRequest::Kind::Post,
         u"http://cn.test:81/kivosistema_homologacao/research/login_e_central.php"_s},
        {u"1"_s, u"XX"_s, false, WebSiteRequest::Kind::None, {}},
        {u"2"_s, u"BR"_s, false, WebSiteRequest::Kind::None, {}},
    };
    for (const Case &c : cases) {
        const WebSiteRequest r = makeWebSiteRequest(login(c.sistema, c.sigla, c.homolog));
        EXPECT_EQ(r.kind, c.kind) << c.sistema.toStdString() << c.sigla.toStdString();
        // RemoveQuery drops the GET parameters, so only scheme, host, port and path are compared.
        EXPECT_EQ(r.url.toString(QUrl::RemoveQuery), c.address);
    }
}

TEST(WebSiteRequest, ValuesArriveWholeInQueryAndBody)
{
    const WebSiteLogin l = login(u"0"_s);
    const QMap<QString, QString> expected{{u"client"_s, u"2"_s},
                                          {u"user"_s, l.user},
                                          {u"pass"_s, l.password},
                                          {u"central"_s, u"42"_s},
                                          {u"lang"_s, u"1"_s}};
    const WebSiteRequest get = makeWebSiteRequest(l);
    // value(1) is the part after the first '?'. It is empty when the URL has no query.
    const QByteArray query = get.url.toEncoded().split('?').value(1);
    // Exactly four '&' means five fields, so none of the '&' inside the user value was left
    // unescaped.
    EXPECT_EQ(query.count('&'), 4) << query.toStdString();
    EXPECT_EQ(fields(QString::fromLatin1(query)), expected);
    // The fields come in a fixed order starting with client, and the user value shows each special
    // character percent-encoded, é as its two UTF-8 bytes.
    EXPECT_TRUE(query.startsWith("client=2&user=a%26b%3Dc%20d%2B%C3%A9&pass=")) << query.data();

    const WebSiteRequest post = makeWebSiteRequest(login(u"1"_s));
    EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(post.body.count('&'), 4);
    QMap<QString, QString> expectedPost = expected;
    // The POST form matches the GET query except that client is "3" instead of "2".
    expectedPost[u"client"_s] = u"3"_s;
    EXPECT_EQ(fields(QString::fromLatin1(post.body)), expectedPost);
}

// Shared between a view and its browsers: the call log, the number of browsers alive, and the
// callbacks the workflow passed in.
struct BrowserLog
{
    QStringList calls;
    int alive = 0;
    EmbeddedBrowser::Events events;
};

class FakeBrowser final : public EmbeddedBrowser
{
public:
    // The live count rises here and falls in the destructor, which lets the tests see when the
    // workflow destroys its browser.
    explicit FakeBrowser(BrowserLog &log) : m_log(log) { ++m_log.alive; }
    ~FakeBrowser() override { --m_log.alive; }
    void showHtml(const QString &html, const QUrl &address) override
    {
        // An HTML page is logged as "error" when it contains "Erro" and otherwise as "loading",
        // followed by the address it was shown under.
        m_log.calls.append((html.contains(u"Erro"_s) ? u"error "_s : u"loading "_s) +
                           address.toString());
    }
    void loadGet(const QUrl &url) override { m_log.calls.append(u"get "_s + url.toString()); }
    void loadPost(const QUrl &url, const QByteArray &, const QByteArray &) override
    {
        m_log.calls.append(u"post "_s + url.toString());
    }
    void reload() override { m_log.calls.append(u"reload"_s); }

private:
    BrowserLog &m_log;
};

class FakeView final : public ConfigurationView
{
public:
    std::unique_ptr<EmbeddedBrowser> createBrowser(EmbeddedBrowser::Events events) override
    {
        // A new browser may be made only after the previous one has been destroyed.
        EXPECT_EQ(log.alive, 0) << "one browser at a time";
        // Keeping the events lets the tests raise page loads as if the browser had.
        log.events = std::move(events);
        return std::make_unique<FakeBrowser>(log);
    }
    void startWatchdog() override { watchdog = true; }
    void stopWatchdog() override { watchdog = false; }
    void backToDevices() override {}
    void backToCentrals() override {}
    void goToConclusion() override {}

    BrowserLog log;
    bool watchdog = false;
};

class ConfigurationBrowsing : public PagesFixture
{
protected:
    void open(const QString &sistema)
    {
        // The wait text is set so that the pop-up's text can be compared with it.
        MSG_ACESSANDO_SITE_CONFIGURACAO = u"Acessando o site"_s;
        state.settings.sistema = sistema;
        state.sigla_server = u"BR"_s;
        session.current_central = showroom();
        session.login.Senha_Usuario = u"d1g35t"_s;
        PageServices s = services(sistema);
        s.trace = [this](const QString &line) { traces.append(line); };
        state.settings.servers.brazil = u"http://br.test/"_s;
        // Replacing the workflow destroys the previous one before AcessaConfiguracao asks for a
        // browser. The alive check in createBrowser relies on that order when open() is called
        // twice.
        workflow = std::make_unique<ConfigurationWorkflow>(s, downloads, backup, view);
        workflow->AcessaConfiguracao();
    }
    void loadEnd(const QString &address, bool ok = true)
    {
        // Fires the workflow's loadEnded callback as a finished load of this address, failed when
        // ok is false.
        view.log.events.loadEnded(QUrl(address), ok);
    }

    SoapClient client{std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(1000)))};
    CentralDownload downloads{client, session.login, ui, {}};
    RecordingLocalBackup backup;
    FakeView view;
    std::unique_ptr<ConfigurationWorkflow> workflow;
    QStringList traces;
};

TEST_F(ConfigurationBrowsing, EnteringShowsTheLoadingPageThenRequestsTheSite)
{
    open(u"0"_s);
    ASSERT_EQ(view.log.calls.size(), 2);
    // The loading page is shown first at the bare localhost address, then the site is requested.
    EXPECT_EQ(view.log.calls[0], u"loading http://localhost/"_s);
    // The query carries the session's user and password and the current central's reference.
    EXPECT_TRUE(view.log.calls[1].startsWith(
        u"get http://br.test/kivo/web/research/login_e_central.php?client=2&user=kivo&pass=d1g35t&central=3&lang=0"_s))
        << view.log.calls[1].toStdString();
    EXPECT_TRUE(showroom()->enviar_configuracoes);
    EXPECT_TRUE(ui.waitTexts.isEmpty()) << "the Kivo site opens without its own pop-up";

    // Celora: a form post, traced, under the site's wait pop-up.
    open(u"1"_s);
    // The first browser is gone: only the new workflow's browser is alive.
    EXPECT_EQ(view.log.alive, 1);
    EXPECT_EQ(view.log.calls.last(),
              u"post http://br.test/kivosistema/research/login_e_central.php"_s);
    EXPECT_EQ(traces.last(),
              u"URL ACESSING: http://br.test/kivosistema/research/login_e_central.php"_s);
    EXPECT_EQ(ui.waitTexts, QStringList{MSG_ACESSANDO_SITE_CONFIGURACAO});
    EXPECT_TRUE(ui.waitVisible);

    // No site for this brand: a pop-up left by the page before is closed.
    ui.showWait(u"sync"_s);
    open(u"2"_s);
    // With no site for brand "2", only the loading page is shown and the leftover pop-up is
    // closed.
    EXPECT_EQ(view.log.calls.last(), u"loading http://localhost/"_s);
    EXPECT_FALSE(ui.waitVisible);
}

TEST_F(ConfigurationBrowsing, PopUpClosesOnTheThirdSitePageAndCountsOnlyRealPages)
{
    open(u"1"_s);
    // Starting a load starts the watchdog.
    view.log.events.loadStarted();
    EXPECT_TRUE(view.watchdog);
    loadEnd(u"http://localhost/"_s);
    loadEnd(u"http://br.test/kivosistema/research/login_e_central.php"_s, false);
    // Neither the localhost root nor a failed load counts as a site page.
    EXPECT_EQ(workflow->ICountLoad, 0);
    EXPECT_TRUE(view.watchdog) << "a failed load leaves the decision to the watchdog";

    const QString site = u"http://br.test/kivosistema/research/painel.php"_s;
    // The first real page stops the watchdog and sets FLoaded. The count moves 1, 2, and the third
    // page hides the pop-up and resets the count to 0.
    loadEnd(site);
    EXPECT_FALSE(view.watchdog);
    EXPECT_TRUE(workflow->FLoaded);
    loadEnd(site);
    EXPECT_TRUE(ui.waitVisible);
    loadEnd(site);
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_EQ(workflow->ICountLoad, 0);
    EXPECT_FALSE(workflow->bMostrarAboutChromiu);

    // A site on this machine's "localhost" name with a path of its own is a real page.
    loadEnd(u"http://localhost:8080/painel.php"_s);
    EXPECT_EQ(workflow->ICountLoad, 1);
}

TEST_F(ConfigurationBrowsing, WatchdogShowsTheErrorPageOnlyWhenNoSitePageLoaded)
{
    open(u"1"_s);
    view.log.events.loadStarted();
    loadEnd(u"http://localhost/"_s);
    EXPECT_TRUE(view.watchdog);
    // Fired by hand in place of the view's timer. With no site page loaded, it shows the error
    // page under localhost, hides the pop-up and stops the watchdog.
    workflow->tmrPageLoadedTimer();
    EXPECT_EQ(view.log.calls.last(), u"error http://localhost/"_s);
    EXPECT_FALSE(ui.waitVisible) << "the pop-up would hide the error page";
    EXPECT_FALSE(view.watchdog);

    // After a site page the watchdog changes nothing.
    open(u"1"_s);
    view.log.events.loadStarted();
    loadEnd(u"http://br.test/kivosistema/research/login_e_central.php"_s);
    // After a site page has loaded, the timer neither shows the error page nor touches the
    // browser.
    const QStringList before = view.log.calls;
    workflow->tmrPageLoadedTimer();
    EXPECT_EQ(view.log.calls, before);
}

TEST_F(ConfigurationBrowsing, LeavingThePageDestroysTheBrowser)
{
    open(u"0"_s);
    view.log.events.loadStarted();
    EXPECT_TRUE(view.watchdog);
    // Reload both reaches the browser and is traced.
    workflow->btnConfiguracaoRecarregarClick();
    EXPECT_EQ(view.log.calls.last(), u"reload"_s);
    EXPECT_EQ(traces.last(), u"page reloaded"_s);

    // destroyBrowser frees the browser and stops the watchdog.
    workflow->destroyBrowser();
    EXPECT_EQ(view.log.alive, 0);
    EXPECT_FALSE(workflow->hasBrowser());
    EXPECT_FALSE(view.watchdog);
    // A late timeout or reload finds no browser.
    workflow->tmrPageLoadedTimer();
    workflow->btnConfiguracaoRecarregarClick();
    EXPECT_NE(view.log.calls.last(), u"error http://localhost/"_s);

    // Entering again makes a new browser and logs in again.
    workflow->AcessaConfiguracao();
    EXPECT_EQ(view.log.alive, 1);
    EXPECT_TRUE(view.log.calls.last().startsWith(u"get "_s));
}

} // namespace
