#include "model/journal/ChangeJournal.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/tools/CloudSimProcess.h"
#include "tests/tools/KivoctlRun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr auto central = "00-1A-2B-3C-4D-5E";

JournalChange deviceChange(int opc, int id, QVariantMap fields)
{
    JournalChange c;
    c.kind = u"device"_s;
    c.parentKind = u"central"_s;
    c.parentId = 1;
    c.central = QLatin1String(central);
    c.opc = opc;
    c.recordId = id;
    c.fields = std::move(fields);
    return c;
}

JournalChange loadChange(QVariantMap fields)
{
    JournalChange c;
    c.kind = u"load"_s;
    c.parentKind = u"device"_s;
    c.central = QLatin1String(central);
    c.opc = 1;
    c.fields = std::move(fields);
    return c;
}

const Json *deviceNamed(const Json &centralJson, const std::string &name)
{
    for (const Json &d : centralJson["ldispositivos"]) {
        if (d["nome"] == name)
            return &d;
    }
    return nullptr;
}

} // namespace

// Changes left in an account's journal (a rename, a deletion, a new device with its load,
// an insert whose answer never came although the service made the row, a change of a
// record no longer there) are listed, applied again onto the downloaded account and
// uploaded: the account ends with each edit once and no duplicate row, the journal empty.
TEST(KivoctlPending, ListsUploadsAndDiscardsTheJournaledChanges)
{
    CloudSimProcess cloud;
    ASSERT_FALSE(cloud.base.isEmpty());
    const QStringList login{u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s};
    const auto pending = [&](const QString &sub) {
        return runKivoctl(QStringList{u"--server"_s, cloud.base, u"pending"_s, sub} + login);
    };
    ToolRun run = pending(u"list"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.json["changes"].empty());
    const QString path = QString::fromStdString(run.json["journal"].get<std::string>());
    {
        ChangeJournal journal;
        QString error;
        ASSERT_TRUE(journal.open(path, &error)) << error.toStdString();
        journal.write(deviceChange(2, 3, {{u"nome"_s, u"Plug renomeado"_s}}));
        journal.write(deviceChange(3, 5, {}));
        journal.write(deviceChange(2, 999, {{u"nome"_s, u"Gone"_s}}));
        const qint64 added = journal.write(deviceChange(
            1, 0, {{u"nome"_s, u"Novo"_s}, {u"mac"_s, 40}, {u"tipo"_s, 1}, {u"versao"_s, u"1"_s}}));
        JournalChange newLoad = loadChange({{u"canal"_s, 1}, {u"nome"_s, u"Luz nova"_s}});
        newLoad.parentTemp = added;
        journal.write(newLoad);
        // The service made this load (canal 1 of device 3) but its answer never came.
        JournalChange uncertain = loadChange({{u"canal"_s, 1}, {u"nome"_s, u"Abajur"_s}});
        uncertain.parentId = 3;
        uncertain.state = JournalChange::State::Sent;
        journal.write(uncertain);
    }
    run = pending(u"list"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.json["changes"].size(), 6u);
    EXPECT_EQ(run.json["changes"][0]["operation"], "update");
    EXPECT_EQ(run.json["changes"][5]["state"], "sent");

    run = pending(u"upload"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> results;
    for (const Json &c : run.json["changes"])
        results.push_back(c["result"].get<std::string>());
    EXPECT_EQ(results, (std::vector<std::string>{"applied", "applied", "missing", "created",
                                                 "created", "adopted"}));
    EXPECT_EQ(run.json["still_pending"], 0);

    const ToolRun dump = runKivoctl(QStringList{u"--server"_s, cloud.base, u"account"_s, u"dump"_s,
                                                u"--centrals"_s, QLatin1String(central)} +
                                    login);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const Json &c = dump.json["lcentrais"][0];
    EXPECT_NE(deviceNamed(c, "Plug renomeado"), nullptr);
    EXPECT_EQ(deviceNamed(c, "Finder"), nullptr);
    const Json *added = deviceNamed(c, "Novo");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ((*added)["lcargas"].size(), 1u);
    EXPECT_EQ((*added)["lcargas"][0]["nome"], "Luz nova");
    EXPECT_EQ((*deviceNamed(c, "Plug renomeado"))["lcargas"].size(), 1u); // no second Abajur

    {
        ChangeJournal journal;
        QString error;
        ASSERT_TRUE(journal.open(path, &error));
        journal.write(deviceChange(2, 3, {{u"nome"_s, u"x"_s}}));
    }
    run = pending(u"discard"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.json["discarded"], 1);
    run = pending(u"list"_s);
    EXPECT_TRUE(run.json["changes"].empty());
}

// Another kivoctl of the same account writes its journal: an import, whose source lookup the
// service holds while the import's journal is open and still empty, and whose uploads it
// then refuses. `pending list` meanwhile says in one line that the journal is in use and
// leaves it alone; once the import has ended, the import cut short is in the journal.
TEST(KivoctlPending, AJournalInUseIsLeftToTheProgramThatWritesIt)
{
    // The scenes' table is read by the source account's download only, before the import
    // journals anything.
    CloudSimProcess cloud(TestPaths::dataDir() + u"/seed/demo.json"_s,
                          {u"--fault"_s, u"get_tabela_cenas_por_usuario=delay-4000"_s, u"--fault"_s,
                           u"sync_central=soap-fault"_s});
    ASSERT_FALSE(cloud.base.isEmpty());
    const QStringList server{u"--server"_s, cloud.base};
    const QStringList account{u"--user"_s, u"kivo"_s, u"--password"_s, u"kivo1234"_s};
    const auto pending = [&](const QString &sub) {
        return runKivoctl(server + QStringList{u"pending"_s, sub} + account);
    };
    ToolRun run = pending(u"list"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QString path = QString::fromStdString(run.json["journal"].get<std::string>());
    ASSERT_FALSE(QFile::exists(path)); // an empty journal is not kept

    QProcess import;
    import.start(TestPaths::programDir() + u"/kivoctl"_s,
                 server +
                     QStringList{u"account"_s, u"import"_s, u"--from-user"_s, u"origem"_s,
                                 u"--from-password"_s, u"origem1234"_s} +
                     account);
    ASSERT_TRUE(import.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }, 20000));
    run = pending(u"list"_s);
    EXPECT_NE(run.exitCode, 0) << run.out;
    // One line says it, among the login's trace lines.
    const QStringList said =
        QString::fromStdString(run.err).split(u'\n').filter(QRegularExpression(u"journal|error"_s));
    EXPECT_TRUE(said.size() == 1 && said[0].startsWith(u"kivoctl: error: "_s) &&
                (said[0].endsWith(u"em uso por outro programa"_s) ||
                 said[0].endsWith(u"in use by another program"_s)))
        << run.err;
    EXPECT_TRUE(QFile::exists(path));

    ASSERT_TRUE(import.waitForFinished(60000));
    EXPECT_NE(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    run = pending(u"list"_s);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.json["imports"].size(), 1u) << run.out;
    EXPECT_EQ(run.json["imports"][0]["source_user"], "origem");
    EXPECT_EQ(pending(u"discard"_s).exitCode, 0);
}
