// Memory of the desktop program at start-up, before any login: the resident set once the
// application object exists, and once the whole start-up has run (settings, messages, the
// IR code database, the windows with their brand look, the remembered login) and the first
// page has been drawn offscreen. One start-up per process, on a copy of the program
// folder whose services are on the loopback; the LAN link listens and sends on the
// loopback only, so nothing leaves the machine.
#include "app/ProgramFolder.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/WebEngineEnvironment.h"
#include "ui/startup/KivoStartup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in MiB.
double statusMiB(const QByteArray &key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double g_rssBeforeApplication = 0;
double g_rssWithApplication = 0;

void copyProgramFolder(const QString &to)
{
    const QDir source(QStringLiteral(KIVO_PROGRAM_PATH));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = source.relativeFilePath(file);
        if (relative.startsWith(u"kivo-config"_s) || relative.startsWith(u"kivoctl"_s))
            continue;
        QDir().mkpath(QFileInfo(QDir(to).filePath(relative)).absolutePath());
        QFile::copy(file, QDir(to).filePath(relative));
    }
}

void BM_StartupMemory(benchmark::State &state)
{
    QTemporaryDir folder;
    copyProgramFolder(folder.path());
    setProgramFolder(folder.path());
    for (auto _ : state) {
        StartupOptions options;
        options.irConverterSource = QStringLiteral(KIVO_IRCONV_PATH);
        options.lan.broadcastAddress = u"127.0.0.1"_s;
        options.lan.centralPort = 9; // discard: nothing listens there
        options.lan.listenAddress = QHostAddress::LocalHost;
        options.lan.listenPort = 0;
        options.lan.tcpAddress = QHostAddress::LocalHost;
        options.lan.tcpPort = 0;
        options.lan.cameraPort = 9;
        options.lan.cameraListenAddress = QHostAddress::LocalHost;
        options.lan.cameraListenPort = 0;
        options.messageBox = [](const QString &, MessageIcon, MessageButtons buttons,
                                const QString &) {
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
        };
        KivoStartup startup(options);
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
