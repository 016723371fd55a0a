// The installation report of the large generated account (50 centrals, 1,000 devices):
// the account is logged in to and downloaded from the cloud simulator (a separate process
// on 127.0.0.1) untimed, then the report of every central is written, timed; the target is
// under 10 s. A second run times the whole "kivoctl report" command, download included,
// with its peak memory (the test keeps that under 200 MB).
//
//   bench_report [--benchmark_...]

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "bench/BenchSupport.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"
#include "pages/login/LoginWorkflow.h"
#include "report/InstallationReport.h"
#include "tests/support/LargeAccountSeed.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// posix_spawn receives this process's environment, so kivoctl sees the same variables, such as
// KIVO_PROGRAM_DIR.
extern char **environ;

using namespace Qt::StringLiterals;

namespace {

// The laid-out program folder (its pictures, messages and kivoctl): the one the
// environment names, as the tests do, else this build's.
QString programPath()
{
    // The build's KIVO_PROGRAM_PATH is used only when KIVO_PROGRAM_DIR is not set.
    return qEnvironmentVariable("KIVO_PROGRAM_DIR", QStringLiteral(KIVO_PROGRAM_PATH));
}

// The seed goes into the temporary folder, which lives for the whole benchmark, so the simulator
// can read it for as long as it runs.
QString writeLargeSeed(const QTemporaryDir &folder)
{
    const QString seedPath = folder.filePath(u"large.json"_s);
    std::ofstream seed(seedPath.toStdString());
    seed << large_account::largeSeed(KIVO_DEMO_SEED_PATH).dump();
    return seedPath;
}

// ru_maxrss is in kilobytes on Linux, so 153600 gives 150 MB. It is the peak since this process
// started, so it includes the login and download as well as the report.
double peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_ReportOfTheLargeAccount(benchmark::State &state)
{
    QTemporaryDir folder;
    CloudSimulatorProcess simulator(writeLargeSeed(folder));
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    // Sets the program folder before the messages, the brand pictures and the icon folder below
    // are looked up.
    setProgramFolder(programPath() + u"/"_s);
    TranslateMessages(0);
    BenchLogin bench(std::make_shared<HttpSoapTransport>(std::make_shared<HttpClient>()),
                     simulator.base, programFolder(), u"bench"_s, u"bench1234"_s);
    AccountLogin &login = *bench.login;
    bool ok = login.send_login() == LoginResult::LoggedIn;
    QList<const TCentral *> centrals;
    for (TCentral *central : login.current_bancodados()->lcentrais) {
        // Because of the short-circuit, once the login or a download fails the remaining centrals
        // are not downloaded, but they are still added to the list. The skip below then stops the
        // benchmark.
        ok = ok && login.downloads().makeCentral(
                       userCentralLocalId(*central, bench.session.login.Id_Usuario), central);
        centrals.append(central);
    }
    if (!ok) {
        state.SkipWithError("the large account could not be downloaded");
        return;
    }
    ReportOptions options;
    options.accountUser = u"bench"_s;
    options.generatedAt = QDateTime::currentDateTime();
    // The report options and the PDF path are the same for each iteration. Each iteration
    // overwrites the same file from the same downloaded account.
    options.brand = reportBrandFor(u"0"_s, BrandImages(readStartupSettings().brandPictures));
    options.iconFolder = programFile(u"images/icones/"_s);
    const QString pdf = folder.filePath(u"large.pdf"_s);

    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QString error =
            writeInstallationReport(*login.current_bancodados(), centrals, options, pdf);
        // Converts nanoseconds to milliseconds: 8,500,000,000 ns gives 8500 ms, which is under the
        // 10000 ms target.
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.counters["wall_ms"] = ms;
        state.counters["target_ms"] = 10000;
        state.counters["file_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
        state.counters["peak_MB"] = peakMemoryMB();
    }
}
BENCHMARK(BM_ReportOfTheLargeAccount)->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole command as a user runs it: log in, download the 50 centrals, write the report.
void BM_KivoctlReportOfTheLargeAccount(benchmark::State &state)
{
    QTemporaryDir folder;
    CloudSimulatorProcess simulator(writeLargeSeed(folder));
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    // The argv pointers refer into args. They stay valid because args is not changed after this.
    std::vector<std::string> args{(programPath() + u"/kivoctl"_s).toStdString(),
                                  "--server",
                                  simulator.base.toStdString(),
                                  "report",
                                  "--user",
                                  "bench",
                                  "--password",
                                  "bench1234",
                                  "--pdf",
                                  folder.filePath(u"large.pdf"_s).toStdString()};
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    // posix_spawn needs argv to end with a null pointer.
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout and stderr go to /dev/null, so its output does not mix with the
        // benchmark's report.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        QElapsedTimer clock;
        clock.start();
        pid_t pid = 0;
        int status = -1;
        rusage usage{};
        // The timer includes the spawn itself. wait4 collects the child's own resource use, so the
        // peak reported below is kivoctl's, not this process's.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            wait4(pid, &status, 0, &usage);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        posix_spawn_file_actions_destroy(&actions);
        // If the spawn fails, status stays -1. That is not a normal exit, so the run is skipped
        // the same way as a non-zero exit code.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kivoctl report failed");
            return;
        }
        state.counters["wall_ms"] = ms;
        state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
        state.counters["limit_MB"] = 200;
    }
}
BENCHMARK(BM_KivoctlReportOfTheLargeAccount)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Fonts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Creates a QGuiApplication rather than a QCoreApplication, because writing the report needs
    // fonts. The offscreen platform must be set before this object is created.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
