// A flood of junk datagrams on the listener's port while real centrals keep answering a
// discovery, on loopback: how long the main thread is kept from its other events (the
// longest gap between the ticks of a 1 ms timer, i.e. the longest handler), whether every
// real answer still arrives, and how the process's memory moves. Loopback only.
//
//   bench_datagram_flood [--benchmark_...]

#include "app/Clock.h"
#include "app/SilentInteraction.h"
#include "bench/DatagramFlood.h"
#include "lan/Main_Form.h"

#include <benchmark/benchmark.h>

// The computer's clock, for the link objects whose clock messages nothing here reads.
const SystemClock kSystemClock{};

namespace {

void BM_JunkFloodDuringDiscovery(benchmark::State &state)
{
    for (auto _ : state) {
        SilentInteraction ui;
        TMainKivo kivo(floodEndpoints(), ui, kSystemClock);
        if (!kivo.listenerOpen()) {
            state.SkipWithError("the listener did not open");
            break;
        }
        runJunkFlood(state, kivo);
    }
}

} // namespace

BENCHMARK(BM_JunkFloodDuringDiscovery)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
