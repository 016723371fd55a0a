#!/usr/bin/env bash
# Runs the configuration transfer benchmark in a fresh virtual LAN: the demo account's
# two centrals simulated on the LAN side, the benchmark (with its own cloud simulator on
# loopback) on the PC side. Needs root; removes the lab whatever happens.
#   bench/transfer_bench.sh BUILD_DIR [--benchmark_...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
netlab=$root/tools/netlab
[ "$(id -u)" -eq 0 ] || { echo "transfer_bench: needs root for the virtual LAN" >&2; exit 1; }

source "$root/tools/netlab-session.sh"
lab_up kivobench
log=$lab_work/centrals.jsonl
lab_spawn "$log" "$build/tools/centralsim/kivo-centralsim" \
    --central "00-1A-2B-3C-4D-5E,Casa Principal,V1.54,10.87.60.10" \
    --central "00-1A-2B-3C-4D-6F,Casa de Praia,V2.01,10.87.60.11"
lab_wait_for "$log" 'centrals ready'
"$netlab" run-pc "$build/bench/bench_transfer" "$@"
