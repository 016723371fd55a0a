/*
 * Report tests. An account is downloaded with kivoctl's account dump from a cloud simulator, the
 * expected names and forbidden secrets are taken from that dump, kivoctl report writes a PDF, and
 * pdftotext's text of it is searched for each. Other cases check that bad arguments fail without
 * writing a PDF, and that a large generated account stays under a memory bound, measured through
 * posix_spawn and wait4 on the child's resource usage.
 */
#include "tests/support/LargeAccountSeed.h"
#include "tests/support/SanitizerBuild.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/CloudSimProcess.h"
#include "tests/tools/KivoctlRun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// The test's own environment, passed to posix_spawn so kivoctl runs with the same variables.
extern char **environ;

// Turns off the memory bound in sanitizer builds.
constexpr bool kSanitized = kAddressSanitizer || kThreadSanitizer;

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// The text of a PDF in the order it was drawn, every run of white space made one blank.
QString pdfText(const QString &path)
{
    QProcess process;
    // -raw keeps the text in drawing order; "-" sends it to stdout.
    process.start(u"pdftotext"_s, {u"-raw"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    process.waitForFinished(60000);
    // simplified() turns every run of white space, line breaks included, into one blank, so a name
    // wrapped across lines still matches.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// get<std::string>() throws for a field that is not a string.
QString text(const json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// What the report of a dumped account must show: the names of its centrals, devices,
// loads, scenes and cameras. And what it must not: the user codes and camera logins.
struct Expected
{
    QStringList names;
    QStringList secrets;
};

// Walks the dump's centrals and gathers every name the report must show and every user code and
// camera login it must not.
Expected expectedOf(const json &dump)
{
    Expected e;
    for (const json &central : dump["lcentrais"]) {
        e.names.append(text(central["nome"]));
        for (const json &device : central["ldispositivos"]) {
            e.names.append(text(device["nome"]));
            for (const json &load : device["lcargas"])
                e.names.append(text(load["nome"]));
        }
        for (const json &scene : central["lcenas"])
            e.names.append(text(scene["nome"]));
        for (const json &camera : central["lcameras"]) {
            e.names.append(text(camera["NomeApresentacao"]));
            for (const char *secret : {"User", "Password"}) {
                // Empty logins are skipped: an empty string is contained in any report, so the
                // secret check would always fail.
                if (!text(camera[secret]).isEmpty())
                    e.secrets.append(text(camera[secret]));
            }
        }
        for (const json &keypad : central["lkeypads"]) {
            for (const json &code : keypad["lsenhakeys"])
                e.secrets.append(text(code["senha"]));
        }
    }
    // No camera URL may appear in the report.
    e.secrets.append(u"rtsp:"_s);
    return e;
}

// words are headings and account names checked alongside the dump's names.
void expectReport(const QString &pdf, const Expected &expected, const QStringList &words)
{
    const QString report = pdfText(pdf);
    // Stops this helper only; the caller's test goes on to its other checks.
    ASSERT_FALSE(report.isEmpty()) << "pdftotext read nothing from " << pdf.toStdString();
    for (const QString &name : expected.names + words)
        EXPECT_TRUE(report.contains(name)) << name.toStdString();
    for (const QString &secret : expected.secrets)
        EXPECT_FALSE(report.contains(secret)) << secret.toStdString();
}

// The peak memory of one run of kivoctl, in kilobytes, from its own resource usage.
struct MeasuredRun
{
    int exitCode = -1;
    long maxRssKb = 0;
};

MeasuredRun runMeasured(const QStringList &arguments)
{
    // posix_spawn does not search PATH, so argv[0] is the full path of the program.
    std::vector<std::string> args{(TestPaths::programDir() + u"/kivoctl"_s).toStdString()};
    for (const QString &argument : arguments)
        args.push_back(argument.toStdString());
    std::vector<char *> argv;
    // argv points into args, so args must live until the spawn is done.
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout and stderr go to /dev/null instead of into the test's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    MeasuredRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 returns that child's resource usage; an abnormal end leaves exitCode at -1, which
        // fails the assertion.
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
            run.maxRssKb = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

} // namespace

// The demo account's report, after a login, names every central, device, load, scene and
// camera the account holds, and none of its secrets.
TEST(KivoctlReport, TheDemoAccountsReportNamesEverythingAndNoSecret)
{
    CloudSimProcess sim;
    ASSERT_FALSE(sim.base.isEmpty());
    const QStringList login{u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s};
    const ToolRun dump =
        runKivoctl(QStringList{u"--server"_s, sim.base, u"account"_s, u"dump"_s} + login);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    Expected expected = expectedOf(dump.json);
    // The login password must not appear in the report either.
    expected.secrets.append(u"demo1234"_s);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"demo.pdf"_s);
    const ToolRun run = runKivoctl(QStringList{u"--server"_s, sim.base, u"report"_s} + login +
                                   QStringList{u"--pdf"_s, pdf, u"--lang"_s, u"0"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The counts the demo seed holds.
    EXPECT_EQ(run.json["centrals"], 2);
    EXPECT_EQ(run.json["devices"], 14);
    EXPECT_EQ(run.json["loads"], 22);
    EXPECT_EQ(run.json["scenes"], 4);
    EXPECT_EQ(run.json["cameras"], 2);
    EXPECT_NE(run.err.find("report: "), std::string::npos) << "no progress on stderr";
    expectReport(pdf, expected, {u"Relatório da instalação"_s, u"demo"_s});
}

// Without logging in, from an account dump: the chosen central only, in English and the
// other brand's look; camera logins written into the dump still stay out.
TEST(KivoctlReport, PrintsFromAnAccountDump)
{
    QTemporaryDir folder;
    json dump;
    {
        CloudSimProcess sim;
        ASSERT_FALSE(sim.base.isEmpty());
        const ToolRun run = runKivoctl({u"--server"_s, sim.base, u"account"_s, u"dump"_s,
                                        u"--user"_s, u"demo"_s, u"--password"_s, u"demo1234"_s});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        dump = run.json;
    }
    // Known camera logins and a URL are written into the dump so the test can check that the
    // report leaves them out.
    for (json &central : dump["lcentrais"]) {
        for (json &camera : central["lcameras"]) {
            camera["User"] = "instalador-cam";
            camera["Password"] = "Xq7-cam-secret";
            camera["URL"] = "rtsp://192.168.1.51:554/user=instalador-cam&password=Xq7-cam-secret";
        }
    }
    const QString file = folder.filePath(u"dump.json"_s);
    // The temporary stream is flushed and closed at the end of this statement, before kivoctl
    // reads the file.
    std::ofstream(file.toStdString()) << dump.dump();

    const QString pdf = folder.filePath(u"beach.pdf"_s);
    const ToolRun run =
        runKivoctl({u"report"_s, u"--from"_s, file, u"--centrals"_s, u"00-1a-2b-3c-4d-6f"_s,
                    u"--pdf"_s, pdf, u"--lang"_s, u"1"_s, u"--brand"_s, u"celora"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.json["centrals"], 1);

    json beach = dump;
    // Expectations are built from the second central, the one the lowercase MAC selects; the
    // assertion below confirms it by name.
    beach["lcentrais"] = json::array({dump["lcentrais"][1]});
    ASSERT_EQ(text(beach["lcentrais"][0]["nome"]), u"Casa de Praia"_s);
    Expected expected = expectedOf(beach);
    // The other central's name counts as a secret, which shows it was left out.
    expected.secrets += {u"instalador-cam"_s, u"Xq7-cam-secret"_s, u"Casa Principal"_s};
    expectReport(pdf, expected, {u"Installation report"_s, u"demo"_s});
}

TEST(KivoctlReport, RefusesWhatItCannotDo)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"r.pdf"_s);
    const QString missing = folder.filePath(u"missing.json"_s);
    // Each case must fail: a dump file that does not exist, or a login without a password.
    const QStringList cases[] = {
        {u"report"_s, u"--from"_s, missing},
        {u"report"_s, u"--pdf"_s, pdf},
        {u"report"_s, u"--from"_s, missing, u"--pdf"_s, pdf},
        {u"report"_s, u"--from"_s, missing, u"--pdf"_s, pdf, u"--brand"_s, u"other"_s},
        {u"report"_s, u"--user"_s, u"demo"_s, u"--pdf"_s, pdf},
    };
    for (const QStringList &arguments : cases) {
        const ToolRun run = runKivoctl(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments.join(u' ').toStdString();
        EXPECT_NE(run.err.find("kivoctl: error: "), std::string::npos) << run.err;
        // Checked after every case, so no failing run may leave a PDF.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The large generated account (50 centrals, 1,000 devices) downloaded and printed in one
// run stays under 200 MB; how long it takes is bench_report's to measure.
TEST(KivoctlReport, TheLargeAccountStaysUnder200MB)
{
    QTemporaryDir folder;
    const QString seed = folder.filePath(u"large.json"_s);
    // The seed is built from demo.json and written to a file for the simulator to load.
    std::ofstream(seed.toStdString())
        << large_account::largeSeed((TestPaths::dataDir() + u"/seed/demo.json"_s).toStdString())
               .dump();
    CloudSimProcess sim(seed);
    ASSERT_FALSE(sim.base.isEmpty());
    const QString pdf = folder.filePath(u"large.pdf"_s);
    const MeasuredRun run =
        runMeasured({u"--server"_s, sim.base, u"report"_s, u"--user"_s, u"bench"_s, u"--password"_s,
                     u"bench1234"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(run.exitCode, 0);
    // A sanitizer build's kivoctl carries shadow memory and a quarantine: the bound is the
    // normal build's.
    if (!kSanitized) {
        // 200 * 1024 KB is 204800 KB, that is 200 MB.
        EXPECT_LT(run.maxRssKb, 200 * 1024);
    }
    const QString report = pdfText(pdf);
    for (const QString &name : {u"Central 1"_s, u"Central 50"_s, u"Device 1000"_s, u"Scene 200"_s})
        EXPECT_TRUE(report.contains(name)) << name.toStdString();
}
