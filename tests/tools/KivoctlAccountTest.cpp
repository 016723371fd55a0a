/*
 * Runs the kivoctl account commands as a separate process against a fresh cloud simulator and
 * checks their JSON output and exit codes. account() starts kivoctl with the server address and a
 * subcommand, waits up to 30 s, and gathers its exit code, stdout and stderr. dump() prefixes
 * "dump". The tests cover a dump limited to chosen centrals, failures that must print one error
 * line, and an import from another account with its dry run. Each test starts its own simulator,
 * so one test's import never changes another's account.
 */
#include "tests/support/TestPaths.h"
#include "tests/tools/CloudSimProcess.h"

#include <QProcess>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct DumpRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs "kivoctl --server BASE account ARGUMENTS...".
DumpRun account(const QString &base, const QStringList &arguments)
{
    QProcess process;
    process.start(TestPaths::programDir() + u"/kivoctl"_s,
                  QStringList{u"--server"_s, base, u"account"_s} + arguments);
    process.waitForFinished(30000);
    DumpRun run;
    // A crash or kill leaves exitCode at -1, so it never reads as a success (0) or as kivoctl's
    // error exit (1).
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

DumpRun dump(const QString &base, const QStringList &arguments)
{
    return account(base, QStringList{u"dump"_s} + arguments);
}

QByteArray lastLine(const QByteArray &text)
{
    // Trimming first drops the final newline, so the last element is the last printed line rather
    // than an empty one; empty stderr gives an empty line, and startsWith then fails instead of
    // crashing.
    return text.trimmed().split('\n').last();
}

} // namespace

// The MAC is passed in lower case but the dump shows it in upper case, so the central is matched
// without regard to case.
TEST(KivoctlAccount, DumpsTheAccountWithTheChosenCentrals)
{
    CloudSimProcess sim;
    ASSERT_FALSE(sim.base.isEmpty());
    const DumpRun run = dump(sim.base, {u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s,
                                        u"--centrals"_s, u"00-1a-2b-3c-4d-5e"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // ordered_json keeps the tables in the order kivoctl wrote them, which the next check compares
    // exactly.
    const auto json = nlohmann::ordered_json::parse(run.out.toStdString());
    std::vector<std::string> tables;
    for (const auto &[name, rows] : json.items())
        tables.push_back(name);
    EXPECT_EQ(tables, (std::vector<std::string>{"lusuarios", "lusercentrallocals", "lcentrais",
                                                "lcenastemp", "licones", "lgeradores"}));
    EXPECT_EQ(json["lusuarios"][0]["nome"], "demo");
    EXPECT_EQ(json["lusuarios"][0]["user_central_local_ref"], nlohmann::json::array({1, 2}));
    // The seed's counts are checked at several depths, from the devices' loads down to the IR
    // codes of a channel and a keypad's password keys.
    EXPECT_EQ(json["licones"].size(), 36u);
    ASSERT_EQ(json["lcentrais"].size(), 2u);
    const auto &casa = json["lcentrais"][0];
    EXPECT_EQ(casa["mac"], "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(casa["ldispositivos"].size(), 7u);
    EXPECT_EQ(casa["ldispositivos"][0]["lcargas"].size(), 4u);
    EXPECT_EQ(casa["liavs"][0]["liavscanais"][0]["liavsirs"].size(), 4u);
    EXPECT_EQ(casa["lkeypads"][1]["lsenhakeys"].size(), 2u);
    // The second central is still listed but without its devices, because only the first was named
    // in --centrals.
    EXPECT_TRUE(json["lcentrais"][1]["ldispositivos"].empty()); // not chosen

    // Without --centrals every central is downloaded.
    const DumpRun all = dump(sim.base, {u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // The same second central now carries its 7 devices.
    EXPECT_EQ(nlohmann::ordered_json::parse(all.out.toStdString())["lcentrais"][1]["ldispositivos"]
                  .size(),
              7u);
}

TEST(KivoctlAccount, FailuresExitWithOneErrorLine)
{
    CloudSimProcess sim;
    ASSERT_FALSE(sim.base.isEmpty());
    // Each case must fail: a wrong password, an account of the other brand, a short --centrals
    // value, and a missing password.
    const QStringList cases[] = {
        {u"--user"_s, u"demo"_s, u"--password"_s, u"wrong"_s},
        {u"--user"_s, u"celora"_s, u"--password"_s, u"celora1234"_s}, // the other brand
        {u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s, u"--centrals"_s, u"11-22"_s},
        {u"--user"_s, u"demo"_s},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const DumpRun run = dump(sim.base, args);
        // Exit 1, nothing on stdout and an error line last on stderr; a partial JSON on stdout
        // would break tools that parse it.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(lastLine(run.err).startsWith("kivoctl: error: ")) << run.err.toStdString();
    }
    // Service failures carry the reason.
    const DumpRun down =
        dump(u"http://127.0.0.1:1/"_s, {u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s});
    // Nothing answers at this loopback address, so the failure comes from the connection and not
    // from the service.
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_TRUE(lastLine(down.err).startsWith("kivoctl: error: ")) << down.err.toStdString();
}

// The second demo account copied into "demo": the dry run uploads nothing, the import
// prints the new ids, the dump then shows the copies under their own new links, and a
// refused source login fails with the dialog's text.
TEST(KivoctlAccount, ImportsAnotherAccount)
{
    CloudSimProcess sim;
    ASSERT_FALSE(sim.base.isEmpty());
    const auto kivoctl = [&sim](const QStringList &arguments) {
        return account(sim.base, arguments);
    };
    // The list stops at --from-password, so each call appends the source password, plus --dry-run
    // where wanted.
    const QStringList target = {u"import"_s,   u"--user"_s,      u"demo"_s,   u"--password"_s,
                                u"demo1234"_s, u"--from-user"_s, u"origem"_s, u"--from-password"_s};

    const DumpRun refused = kivoctl(target + QStringList{u"errada"_s});
    EXPECT_NE(refused.exitCode, 0);
    // A wrong source password must fail with the login dialog's text, of which only a fragment is
    // checked.
    EXPECT_TRUE(lastLine(refused.err).contains("Usu")) << refused.err.toStdString();

    // The dry run prints the planned copy per central (MAC and counts), and the dump further down
    // shows that it uploaded nothing.
    const DumpRun dry = kivoctl(target + QStringList{u"origem1234"_s, u"--dry-run"_s});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const auto planned = nlohmann::ordered_json::parse(dry.out.toStdString());
    ASSERT_EQ(planned["centrals"].size(), 2u);
    EXPECT_EQ(planned["centrals"][0]["loads"], 3);
    EXPECT_EQ(planned["centrals"][1]["keypads"], 2);

    const DumpRun copied = kivoctl(target + QStringList{u"origem1234"_s});
    ASSERT_EQ(copied.exitCode, 0) << copied.err.toStdString();
    const auto result = nlohmann::ordered_json::parse(copied.out.toStdString());
    // One new id for each of the two copied centrals.
    ASSERT_EQ(result["new_ids"].size(), 2u);

    const DumpRun after =
        kivoctl({u"dump"_s, u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s});
    ASSERT_EQ(after.exitCode, 0) << after.err.toStdString();
    const auto json = nlohmann::ordered_json::parse(after.out.toStdString());
    // The copies come after the account's two existing centrals, at indexes 2 and 3, in the order
    // of the plan.
    ASSERT_EQ(json["lcentrais"].size(), 4u) << "two before, two copies";
    for (int i = 0; i < 2; ++i) {
        const auto &copy = json["lcentrais"][2 + i];
        const auto &want = planned["centrals"][i];
        // The id the import printed for each copy must be the one the dump shows, and its MAC and
        // counts must match the dry run's plan.
        EXPECT_EQ(copy["id"], result["centrals"][i]["id"]);
        EXPECT_EQ(copy["mac"], want["mac"]);
        EXPECT_EQ(copy["ldispositivos"].size(), want["devices"].get<size_t>());
        EXPECT_EQ(copy["lkeypads"].size(), want["keypads"].get<size_t>());
    }
    // Two links before the import plus one for each copied central.
    EXPECT_EQ(json["lusercentrallocals"].size(), 4u);
}
