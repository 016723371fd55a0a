/*
 * Tests that the configuration workflow's advance button downloads the centrals marked for
 * sending, starts one local backup, and goes on to the conclusion page. The fixture starts the
 * simulator and points the SOAP client at the account endpoint's WSDL. It wires the workflow to a
 * CentralDownload, a RecordingLocalBackup that keeps each backup start with its completion
 * callback, and a view that only counts conclusions. The tests call a recorded start's done
 * callback by hand, so the backup result is reported after the click has returned, and they read
 * the traced lines from a list.
 */
#include "app/Messages.h"
#include "backup/BackupWriter.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "pages/configuration/ConfigurationView.h"
#include "pages/configuration/ConfigurationWorkflow.h"
#include "tests/pages/PagesFixture.h"
#include "tests/support/RecordingLocalBackup.h"

using namespace Qt::StringLiterals;

namespace {

// Stub view: it returns no browser, ignores the watchdog and back navigation, and counts each
// goToConclusion call so the tests can tell whether an advance reached the end.
class ConclusionView final : public ConfigurationView
{
public:
    std::unique_ptr<EmbeddedBrowser> createBrowser(EmbeddedBrowser::Events) override
    {
        // The advance path never browses, so no browser object is needed.
        return nullptr;
    }
    void startWatchdog() override {}
    void stopWatchdog() override {}
    void backToDevices() override {}
    void backToCentrals() override {}
    void goToConclusion() override { ++conclusions; }

    int conclusions = 0;
};

class ConfigurationBackup : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        startSimulator();
        // The WSDL address is the account's endpoint with "?wsdl" appended, and it is set before
        // the workflow can download anything.
        client.setWsdlLocation(account->endpoint() + u"?wsdl"_s);
        PageServices s = services();
        // Each trace line is captured so a failed backup's "Exception: ..." line can be checked.
        s.trace = [this](const QString &line) { traces.append(line); };
        // The workflow is declared after the client, downloads, backup and view. It is therefore
        // built after them and destroyed before the objects it was handed.
        workflow = std::make_unique<ConfigurationWorkflow>(s, downloads, backup, view);
    }

    // An HTTP timeout of 5000 ms bounds each SOAP call made to the simulator.
    SoapClient client{std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000)))};
    CentralDownload downloads{client, session.login, ui, {}};
    RecordingLocalBackup backup;
    ConclusionView view;
    std::unique_ptr<ConfigurationWorkflow> workflow;
    QStringList traces;
};

TEST_F(ConfigurationBackup, AdvanceBacksUpAfterTheDownloadsAndReportsAFailedWrite)
{
    // Nothing marked to send: nothing downloaded, no backup.
    workflow->btnConfiguracaoAvancarClick();
    // With no central marked, the click starts no backup and does not go to the conclusion.
    EXPECT_TRUE(backup.starts.empty());
    EXPECT_EQ(view.conclusions, 0);

    showroom()->enviar_configuracoes = true;
    workflow->btnConfiguracaoAvancarClick();
    ASSERT_EQ(backup.starts.size(), 1u);
    // The backup receives the fixture's own database and the logged-in user "kivo".
    EXPECT_EQ(backup.starts[0].db, &db);
    EXPECT_EQ(backup.starts[0].user, u"kivo"_s);
    EXPECT_EQ(view.conclusions, 1);
    EXPECT_TRUE(ui.messages.isEmpty());

    // A written backup says nothing; a failed one is traced and shown.
    backup.starts[0].done({true, u"/b/kivo.celoraonesettings"_s, {}});
    EXPECT_TRUE(ui.messages.isEmpty());
    // The shown text is this template, a space, the path, ": " and the error. Here that gives
    // "...backup local em /b/kivo.celoraonesettings: No space left on device".
    MSG_BACKUP_LOCAL_NAO_GRAVADO = u"Não foi possível gravar o backup local em"_s;
    backup.starts[0].done({false, u"/b/kivo.celoraonesettings"_s, u"No space left on device"_s});
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.messages[0].text, u"Não foi possível gravar o backup local em "
                                   u"/b/kivo.celoraonesettings: No space left on device"_s);
    // The failure is also traced as "Exception: " followed by the error text alone.
    EXPECT_EQ(traces.last(), u"Exception: No space left on device"_s);
}

// A marked central that the user reaches through no link of theirs downloads nothing; the
// other centrals' downloads still count.
TEST_F(ConfigurationBackup, AdvanceGoesOnPastAMarkedCentralWithoutALink)
{
    showroom()->enviar_configuracoes = true;
    // This central is given no user_central_local_ref, so no link of the user reaches it.
    TCentral *unlinked = db.addCentral();
    unlinked->id = 77;
    unlinked->nome = u"Sem vínculo"_s;
    unlinked->enviar_configuracoes = true;
    workflow->btnConfiguracaoAvancarClick();
    // Still one backup start and one conclusion: the unlinked central's empty download does not
    // stop the advance.
    EXPECT_EQ(backup.starts.size(), 1u);
    EXPECT_EQ(view.conclusions, 1);
}

// Downloading several centrals, the wait pop-up's detail line says which of them is under
// way; a single central is named alone.
TEST_F(ConfigurationBackup, AdvanceNamesEachCentralAndItsPositionInThePopUp)
{
    showroom()->enviar_configuracoes = true;
    workflow->btnConfiguracaoAvancarClick();
    ASSERT_FALSE(ui.waitDetails.isEmpty());
    // With one central the detail line is the name and ": " with no "(i/n)" position.
    EXPECT_TRUE(ui.waitDetails.first().startsWith(u"Showroom Kivo: "_s))
        << ui.waitDetails.first().toStdString();

    // A second central through the same link, so that it downloads as well.
    TCentral *second = db.addCentral();
    // The same id and user_central_local_ref as the showroom put this central behind the same
    // link, so it is downloaded too.
    second->id = showroom()->id;
    second->nome = u"Segunda"_s;
    second->enviar_configuracoes = true;
    second->user_central_local_ref = showroom()->user_central_local_ref;
    // Clearing the list leaves only the second click's detail lines.
    ui.waitDetails.clear();
    workflow->btnConfiguracaoAvancarClick();
    const auto shown = [&](const QString &prefix) {
        return std::any_of(ui.waitDetails.begin(), ui.waitDetails.end(),
                           [&](const QString &d) { return d.startsWith(prefix); });
    };
    // With two centrals each name carries its 1-based position and the total, for example "(1/2)"
    // and then "(2/2)".
    EXPECT_TRUE(shown(u"Showroom Kivo (1/2): "_s)) << ui.waitDetails.join(u" | "_s).toStdString();
    EXPECT_TRUE(shown(u"Segunda (2/2): "_s));
    // Two conclusions, one from each click in this test.
    EXPECT_EQ(view.conclusions, 2);
}

} // namespace
