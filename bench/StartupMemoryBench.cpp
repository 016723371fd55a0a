// Memory of the desktop program at start-up, before any login: the resident set once the
// application object exists, and once the whole start-up has run (settings, messages, the
// IR code database, the windows with their brand look, the remembered login) and the first
// page has been drawn offscreen. One start-up per process, on a copy of the program
// folder whose services are on the loopback; the LAN link listens and sends on the
// loopback only, so nothing leaves the machine.
#include "app/ProgramFolder.h"
#include "bench/OffscreenProgram.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/WebEngineEnvironment.h"
#include "ui/startup/KivoStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

double g_rssBeforeApplication = 0;
double g_rssWithApplication = 0;

void BM_StartupMemory(benchmark::State &state)
{
    QTemporaryDir folder;
    copyProgramFolder(QStringLiteral(KIVO_PROGRAM_PATH), folder.path());
    setProgramFolder(folder.path());
    for (auto _ : state) {
        KivoStartup startup(loopbackStartupOptions(QStringLiteral(KIVO_IRCONV_PATH)));
        QElapsedTimer clock;
        clock.start();
        if (!startup.run()) {
            state.SkipWithError("start-up stopped");
            break;
        }
        // The first page drawn, and what the start-up timers do in its first second.
        while (clock.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (TMainEstrutura *window = startup.mainWindow())
            window->grab();
        state.counters["rss_before_app_MiB"] = g_rssBeforeApplication;
        state.counters["rss_app_MiB"] = g_rssWithApplication;
        state.counters["rss_first_window_MiB"] = statusMiB("VmRSS");
        state.counters["peak_MiB"] = statusMiB("VmHWM");
    }
    setProgramFolder({});
}
BENCHMARK(BM_StartupMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngineEnvironment();
    g_rssBeforeApplication = statusMiB("VmRSS");
    QApplication app(argc, argv);
    g_rssWithApplication = statusMiB("VmRSS");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
