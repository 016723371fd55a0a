#pragma once

// A flood of junk datagrams on the centrals' listener while real centrals keep answering a
// discovery, on loopback, with the numbers the flood benchmarks report. Loopback only.

#include "lan/LanEndpoints.h"

#include <benchmark/benchmark.h>

class TMainKivo;

// Floods kivo's listener for 4 s (random datagrams of 1 to 1000 bytes as fast as one
// thread sends them, every sixth shaped like a discovery answer, and a real answer every
// 100 ms) while the calling thread turns its event loop, then a second more. Sets the counters:
// junk_sent, answers_sent, answers_handled, centrals_made_of_junk, lookalikes_dropped,
// longest_handler_ms (the longest the main thread was kept from a 1 ms timer) and rss_growth_mb.
void runJunkFlood(benchmark::State &state, TMainKivo &kivo);

// Loopback endpoints for the flood's TMainKivo (broadcasts to a port where nothing listens).
LanEndpoints floodEndpoints();
