/*
 * Tests the report workflow through recording fakes: a view that answers the save dialog with a
 * set path and records the names it suggested and the files it opened, a cloud that records each
 * download and gives the central one device with one load, and a writer that records what it was
 * handed and reports progress. Each test builds a new workflow from the fixture's services, runs
 * reportCentral or reportAccount, then checks the fakes and the fixture's ui recorder. SetUp gives
 * the account an icon and a modified local device, so the tests can tell the report's copy from
 * the account.
 */
#include "PagesFixture.h"

#include "app/Messages.h"
#include "pages/report/ReportCloud.h"
#include "pages/report/ReportView.h"
#include "pages/report/ReportWorkflow.h"

using namespace Qt::StringLiterals;

namespace {

class RecordingReportView final : public ReportView
{
public:
    QString askReportPath(const QString &suggestedName) override
    {
        suggested.append(suggestedName);
        return path;
    }
    void openReport(const QString &file) override { opened.append(file); }

    QString path = u"/tmp/kivo-report-test.pdf"_s; // empty: the dialog is cancelled
    QStringList suggested;
    QStringList opened;
};

// Gives every downloaded central a device with a load, as the service would.
class FakeReportCloud final : public ReportCloud
{
public:
    bool downloadCentral(int ucl_id, TCentral *central, const QString &label) override
    {
        links.append(ucl_id);
        labels.append(label);
        if (fail)
            return false;
        // The device goes into whichever database owns the central passed in; the first test shows
        // that database is not the fixture's db.
        TBancoDados &db = *central->bancodados_pai;
        TDispositivos *device = db.addDevice(central);
        device->id = 70;
        device->nome = u"Plug baixado"_s;
        db.addLoad(device)->nome = u"Carga baixada"_s;
        centrals.append(central);
        return true;
    }

    bool fail = false;
    QList<int> links;
    QStringList labels;
    QList<TCentral *> centrals;
};

// What the writer was given: the centrals' names and their devices' names.
struct WriterCall
{
    QStringList centrals;
    QStringList devices;
    // Only compared as an address against the fixture's database, to prove the writer got a copy.
    const TBancoDados *db = nullptr;
    // Counted from the copy's icon list; the first test expects 1, the icon added in SetUp, so the
    // copy carries the account's catalogues.
    int icons = 0;
};

class ReportWorkflowTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        REL_TITULO = u"Relatório da instalação"_s;
        REL_GERANDO = u"Gerando"_s;
        REL_ABRIR_PERGUNTA = u"Abrir?"_s;
        REL_ERRO_SALVAR = u"Não salvou: %1"_s;
        db.addIcon()->id = 1;
        // A change of the user's that is not uploaded yet: the report must not undo it.
        TDispositivos *local = db.addDevice(showroom());
        local->nome = u"Plug local"_s;
        local->modificado = true;
    }

    // Each call builds a new workflow whose writer records into calls and paths and returns
    // writerError; the default empty error gives no message, while the third case shows a
    // non-empty one reaching the user through REL_ERRO_SALVAR.
    ReportWorkflow workflow(QString writerError = {})
    {
        return ReportWorkflow(services(), view, cloud,
                              [this, writerError](const TBancoDados &copy,
                                                  const QList<const TCentral *> &centrals,
                                                  const QString &path,
                                                  const std::function<void(int, int)> &progress) {
                                  WriterCall call{{}, {}, &copy, copy.licones.Count()};
                                  for (const TCentral *central : centrals) {
                                      call.centrals.append(central->nome);
                                      for (const TDispositivos *device : central->ldispositivos)
                                          call.devices.append(device->nome);
                                  }
                                  calls.append(call);
                                  paths.append(path);
                                  // Two progress steps, which the first test expects in the wait
                                  // dialog as "1/2" and "2/2".
                                  progress(1, 2);
                                  progress(2, 2);
                                  return writerError;
                              });
    }

    RecordingReportView view;
    FakeReportCloud cloud;
    QList<WriterCall> calls;
    QStringList paths;
};

} // namespace

// The central is downloaded into the report's own database: the report shows what the
// service holds, and the account in use keeps the user's change that is not uploaded.
TEST_F(ReportWorkflowTest, ReportsADownloadedCopyAndLeavesTheAccountAlone)
{
    workflow().reportCentral(showroom());

    EXPECT_EQ(view.suggested, QStringList{u"Relatório da instalação - Showroom Kivo.pdf"_s});
    EXPECT_EQ(cloud.links, QList<int>{3});
    // The label names the central with its place among the centrals being downloaded, here 1 of 1.
    EXPECT_EQ(cloud.labels, QStringList{u"Showroom Kivo (1/1)"_s});
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].centrals, QStringList{u"Showroom Kivo"_s});
    EXPECT_EQ(calls[0].devices, QStringList{u"Plug baixado"_s});
    EXPECT_NE(calls[0].db, &db);
    EXPECT_EQ(calls[0].icons, 1) << "the account's catalogues";
    EXPECT_EQ(paths, QStringList{view.path});

    ASSERT_EQ(showroom()->ldispositivos.Count(), 1);
    EXPECT_EQ(showroom()->ldispositivos.Items(0)->nome, u"Plug local"_s);
    EXPECT_TRUE(showroom()->ldispositivos.Items(0)->modificado);

    EXPECT_EQ(ui.waitTexts, QStringList{u"Gerando"_s});
    EXPECT_EQ(ui.waitDetails, (QStringList{u"1/2"_s, u"2/2"_s}));
    EXPECT_FALSE(ui.waitVisible);
    // One Yes/No question follows the write; with the fixture's default answer the report is
    // opened, while the second test answers No and nothing is opened.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(view.opened, QStringList{view.path});
}

TEST_F(ReportWorkflowTest, TheAccountsReportCoversEveryCentralNotBeingDeleted)
{
    TCentral *beach = db.addCentral();
    beach->id = 9;
    beach->nome = u"Casa: Praia/Sul"_s;
    // The central with id -4 is left out of both the downloads and the writer's list, as the
    // test's name has it for a central being deleted.
    db.addCentral()->id = -4;
    ui.setNextAnswer(MessageAnswer::No);

    workflow().reportAccount();

    EXPECT_EQ(view.suggested, QStringList{u"Relatório da instalação - kivo.pdf"_s});
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].centrals, (QStringList{u"Showroom Kivo"_s, u"Casa: Praia/Sul"_s}));
    EXPECT_EQ(cloud.labels, (QStringList{u"Showroom Kivo (1/2)"_s, u"Casa: Praia/Sul (2/2)"_s}));
    EXPECT_TRUE(view.opened.isEmpty());
    // Characters such as ':' and '/' become '_': "Casa: Praia/Sul" gives "Casa_ Praia_Sul" in the
    // file name.
    EXPECT_EQ(ReportWorkflow::suggestedName(beach->nome),
              u"Relatório da instalação - Casa_ Praia_Sul.pdf"_s);
}

// A cancelled dialog does nothing; a failed download (which told the user itself) writes
// nothing; a report that cannot be written says why and offers nothing to open.
TEST_F(ReportWorkflowTest, StopsWhereItMustAndSaysWhy)
{
    const struct
    {
        const char *name;
        QString path;
        bool downloadFails;
        QString writerError;
        int downloads;
        int writes;
        QStringList messages;
    } cases[] = {
        {"cancelled", {}, false, {}, 0, 0, {}},
        {"download failed", u"/tmp/r.pdf"_s, true, {}, 1, 0, {}},
        {"not written",
         u"/tmp/r.pdf"_s,
         false,
         u"disco cheio"_s,
         1,
         1,
         {u"Não salvou: disco cheio"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes and recorders are fixture members shared by every case, so each is reset
        // before the run.
        view = {};
        view.path = c.path;
        cloud = {};
        cloud.fail = c.downloadFails;
        calls.clear();
        ui.messages.clear();

        workflow(c.writerError).reportCentral(showroom());

        EXPECT_EQ(cloud.links.size(), c.downloads);
        EXPECT_EQ(calls.size(), c.writes);
        QStringList shown;
        for (const auto &message : ui.messages)
            shown.append(message.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_TRUE(view.opened.isEmpty());
        // The wait dialog ends hidden on every exit path, including the cancel that never showed
        // it.
        EXPECT_FALSE(ui.waitVisible);
    }
}
