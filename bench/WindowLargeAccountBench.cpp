// The large generated account in the whole desktop program, offscreen, driven as a user
// drives it: the login typed into the login page and LOGIN clicked until the centrals page
// shows every central's tile, then one central found on the LAN, a burst of 10,000
// discovery answers of 16 centrals in 5 s, and the central opened with a double click on
// its tile until the devices page shows its tiles. For each step: the time it
// took, the longest the main thread was kept from a 1 ms timer (how long the window did
// not answer), the resident memory after it and the service calls the cloud simulator
// served. Once against the simulator on 127.0.0.1 as it is, once with every answer 50 ms
// late. The program runs on a copy of the program folder whose servers are the simulator
// and whose LAN link listens and sends on loopback only.
//
//   bench_window_large_account [--benchmark_filter=...]
//
// The memory figures of a case are its own only when it runs alone in the process.
#include "app/IniFile.h"
#include "app/ProgramFolder.h"
#include "bench/BenchSupport.h"
#include "bench/OffscreenProgram.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "pages/frame/MainPages.h"
#include "tests/support/CentralDatagrams.h"
#include "tests/support/LargeAccountSeed.h"
#include "tests/support/UserInput.h"
#include "ui/MainWindowAssembly.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelIcon.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/WebEngineEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The central that is opened: the first of the generated account.
const QString kCentralMac = u"00-AA-00-00-00-01"_s;
constexpr int kStepLimitMs = 180000;
// The burst of discovery answers after the login.
constexpr int kBurstAnswers = 10000;
constexpr int kBurstPerSecond = 2000;

// What a step measured.
struct Step
{
    bool done = false;
    double ms = 0;           // from the user's action until the window showed its result
    double longestGapMs = 0; // the longest interval of a 1 ms timer meanwhile
    double cpuMs = 0;        // processor time of the main thread meanwhile
};

// Processor time of the calling thread: what the window's own work costs, apart from the
// time it waits for the server.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Turns the event loop, runs `action` from it, and keeps turning it until `done()` holds
// or the limit passes. A precise 1 ms timer checks `done()` and notes the longest time
// between its ticks: the longest the main thread was busy with something else.
Step measure(const std::function<void()> &action, const std::function<bool()> &done)
{
    Step step;
    QEventLoop loop;
    QElapsedTimer clock;
    double cpuAtStart = 0;
    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        sinceTick.start();
        if (clock.isValid() && done()) {
            step.done = true;
            step.ms = double(clock.nsecsElapsed()) / 1e6;
            step.cpuMs = threadCpuMs() - cpuAtStart;
            loop.quit();
        } else if (clock.isValid() && clock.elapsed() > kStepLimitMs) {
            loop.quit();
        }
    });
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        cpuAtStart = threadCpuMs();
        action();
    });
    sinceTick.start();
    tick.start();
    loop.exec();
    step.longestGapMs = double(longestGapNs) / 1e6;
    return step;
}

// Keeps the event loop turning until `done()` holds or `ms` pass; false on time-out.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Keeps the event loop turning for `ms`.
void letRun(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The service calls in the simulator's request log (one JSON line each), without the
// public lookups and web site pages.
int loggedServiceCalls(const QString &logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    int calls = 0;
    while (!log.atEnd()) {
        const auto line = nlohmann::json::parse(log.readLine().toStdString(), nullptr, false);
        if (line.is_object() && line.value("service", "") != "lookup" &&
            line.value("service", "") != "site")
            ++calls;
    }
    return calls;
}

int tileCount(TMainEstrutura &window, const QString &carousel)
{
    auto *panel = window.findChild<TPanelCarrossel *>(carousel);
    return panel ? panel->ScrollBoxCarrossel->tileCount() : 0;
}

// Points every server of the program folder's settings at `base`, and makes it the full
// (installer's) version, whose opened central goes to the devices page.
void pointProgramAt(const QString &folder, const QString &base)
{
    IniFile sistema(folder + u"/Sistema.ncs"_s);
    for (const QString &key : {u"brazil"_s, u"singapore"_s, u"china"_s, u"geolocation"_s,
                               u"reverse_geocoding"_s, u"postal_code"_s, u"web_site"_s})
        sistema.writeString(u"SERVERS"_s, key, base);
    sistema.writeString(u"SIST"_s, u"system_type"_s, u"1"_s);
}

void BM_WindowLargeAccount(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString seedPath = folder.filePath(u"large.json"_s);
    std::ofstream(seedPath.toStdString()) << large_account::largeSeed(KIVO_DEMO_SEED_PATH).dump();
    const QString logPath = folder.filePath(u"requests.jsonl"_s);
    QStringList simulatorOptions{u"--log"_s, logPath};
    if (state.range(0) > 0)
        simulatorOptions << u"--delay-ms"_s << QString::number(state.range(0));
    CloudSimulatorProcess simulator(seedPath, simulatorOptions);
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    const QString program = folder.filePath(u"program"_s);
    copyProgramFolder(QStringLiteral(KIVO_PROGRAM_PATH), program);
    pointProgramAt(program, simulator.base);
    setProgramFolder(program);

    for (auto _ : state) {
        StartupOptions options = loopbackStartupOptions(QStringLiteral(KIVO_IRCONV_PATH));
        QStringList errors;
        options.messageBox = [&errors](const QString &text, MessageIcon icon,
                                       MessageButtons buttons, const QString &) {
            if (icon == MessageIcon::Error)
                errors.append(text);
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
        };
        KivoStartup startup(options);
        if (!startup.run()) {
            state.SkipWithError("start-up stopped");
            break;
        }
        MainProgram &kivo = *startup.program();
        TMainEstrutura &window = kivo.window();
        const auto idle = [&window] { return !window.frmAbout()->isVisible(); };
        // The start-up timers have gone to the login page.
        waitFor([&] { return window.currentPage() == MainPages::TabSheetLogin; }, 10000);
        state.counters["rss_before_login_MiB"] = statusMiB("VmRSS");
        const int callsAtStart = loggedServiceCalls(logPath);

        window.findChild<QLineEdit *>(u"EditUsuario"_s)->setText(u"bench"_s);
        window.findChild<QLineEdit *>(u"EditSenha"_s)->setText(u"bench1234"_s);
        const Step login = measure([&] { click(window.findChild<PictureBox *>(u"btnLogin"_s)); },
                                   [&] {
                                       return window.currentPage() == MainPages::TabSheetCentrais &&
                                              idle() &&
                                              tileCount(window, u"PanelCarrosselCentrais"_s) >=
                                                  large_account::centralCount;
                                   });
        if (!login.done || !errors.isEmpty()) {
            state.SkipWithError((u"login: "_s + errors.join(u" | "_s)).toStdString().c_str());
            break;
        }
        const int callsAfterLogin = loggedServiceCalls(logPath);
        state.counters["login_ms"] = login.ms;
        state.counters["login_longest_gap_ms"] = login.longestGapMs;
        state.counters["login_cpu_ms"] = login.cpuMs;
        state.counters["login_calls"] = callsAfterLogin - callsAtStart;
        state.counters["rss_centrals_MiB"] = statusMiB("VmRSS");

        // The search that follows the login forgets what it has not heard; then the central
        // answers a discovery the way it does on the LAN.
        auto *search = window.findChild<QTimer *>(u"TimerReconhecerCentrais"_s);
        TBancoDados *db = kivo.session().current_bancodados();
        const int index = db->lcentrais.getIndexByMac(kCentralMac);
        TCentral *central = index >= 0 ? db->lcentrais.Items(index) : nullptr;
        QUdpSocket lan;
        lan.bind(QHostAddress::LocalHost, 0);
        if (!central || !waitFor([search] { return !search->isActive(); }, 30000) ||
            lan.writeDatagram(discoveryAnswer(kCentralMac, "Central 1", "V2.01"),
                              QHostAddress::LocalHost, kivo.kivo().listenerPort()) < 0 ||
            !waitFor([central] { return central->ativo; }, 10000)) {
            state.SkipWithError("the central was not found on the LAN");
            break;
        }
        // The tiles are made again a moment after each discovery pass.
        letRun(3500);

        // A burst: 10,000 discovery answers of 16 of the account's centrals within 5 s, sent
        // from a thread of their own; the resident memory's growth over it and what is
        // still queued after it.
        const double rssBeforeBurst = statusMiB("VmRSS");
        const quint16 listener = kivo.kivo().listenerPort();
        std::atomic<bool> burstSent{false};
        std::thread answering;
        const Step burst = measure(
            [&] {
                answering = std::thread([listener, &burstSent] {
                    QUdpSocket lan;
                    QList<QByteArray> answers;
                    for (int c = 1; c <= 16; ++c)
                        answers << discoveryAnswer(
                            u"00-AA-00-00-00-%1"_s.arg(c, 2, 16, QLatin1Char('0')).toUpper(),
                            "Central", "V2.01");
                    QElapsedTimer sending;
                    sending.start();
                    for (int n = 0; n < kBurstAnswers; ++n) {
                        lan.writeDatagram(answers[n % answers.size()], QHostAddress::LocalHost,
                                          listener);
                        if (n % 20 == 19) {
                            const qint64 due = (n + 1) * 1000LL / kBurstPerSecond;
                            if (due > sending.elapsed())
                                QThread::msleep(due - sending.elapsed());
                        }
                    }
                    burstSent = true;
                });
            },
            [&] { return burstSent.load(); });
        answering.join();
        letRun(3000);
        state.counters["burst_ms"] = burst.ms;
        state.counters["burst_longest_gap_ms"] = burst.longestGapMs;
        state.counters["burst_cpu_ms"] = burst.cpuMs;
        state.counters["burst_rss_growth_MiB"] = statusMiB("VmRSS") - rssBeforeBurst;
        state.counters["burst_central_tiles"] = tileCount(window, u"PanelCarrosselCentrais"_s);

        const int callsBeforeOpen = loggedServiceCalls(logPath);
        const Step open = measure(
            [&] {
                auto *tile = window.findChild<TPanelIcon *>(u"central_"_s + kCentralMac);
                if (tile)
                    doubleClick(tile->ImageFundo);
            },
            [&] {
                return window.currentPage() == MainPages::TabSheetDispositivos && idle() &&
                       tileCount(window, u"PanelCarrosselDispositivos"_s) > 0;
            });
        if (!open.done || !errors.isEmpty()) {
            state.SkipWithError((u"open: "_s + errors.join(u" | "_s)).toStdString().c_str());
            break;
        }
        state.counters["open_ms"] = open.ms;
        state.counters["open_longest_gap_ms"] = open.longestGapMs;
        state.counters["open_cpu_ms"] = open.cpuMs;
        state.counters["open_calls"] = loggedServiceCalls(logPath) - callsBeforeOpen;
        state.counters["device_tiles"] = tileCount(window, u"PanelCarrosselDispositivos"_s);
        state.counters["rss_devices_MiB"] = statusMiB("VmRSS");
        state.counters["peak_MiB"] = statusMiB("VmHWM");
    }
    setProgramFolder({});
}
// The argument is how late the simulator answers every call, in ms.
BENCHMARK(BM_WindowLargeAccount)
    ->ArgName("delay_ms")
    ->Arg(0)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
