// The junk flood of bench_datagram_flood with the LAN monitor window open over the same
// link: the main thread's longest gap, whether every real answer still arrives, the
// process's memory growth, and how many entries the window holds and still has to add.
// Offscreen, loopback only.
//
//   bench_monitor_flood [--benchmark_...]

#include "app/Clock.h"
#include "app/SilentInteraction.h"
#include "bench/DatagramFlood.h"
#include "lan/Main_Form.h"
#include "lan/monitor/LanMonitor.h"
#include "pages/monitor/MonitorTableModel.h"
#include "ui/monitor/MonitorWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The computer's clock, for the link objects whose clock messages nothing here reads.
const SystemClock kSystemClock{};

namespace {

void BM_JunkFloodWithMonitorOpen(benchmark::State &state)
{
    for (auto _ : state) {
        SilentInteraction ui;
        TMainKivo kivo(floodEndpoints(), ui, kSystemClock);
        if (!kivo.listenerOpen()) {
            state.SkipWithError("the listener did not open");
            break;
        }
        MonitorWindow monitor(
            LanMonitor::process(), ui, [] { return std::vector<MonitorCentral>{}; }, nullptr);
        monitor.show();
        runJunkFlood(state, kivo);
        state.counters["monitor_rows"] = double(monitor.model().rows().size());
        state.counters["monitor_waiting"] = double(monitor.model().pending());
        state.counters["monitor_recorded"] =
            double(LanMonitor::process().snapshot().size() + LanMonitor::process().evicted());
        monitor.close();
    }
}

} // namespace

BENCHMARK(BM_JunkFloodWithMonitorOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
