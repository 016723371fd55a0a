#!/usr/bin/env bash
# Runs the firmware update benchmark in a fresh virtual LAN: one simulated central of an
# acknowledging version on the LAN side, the benchmark on the PC side. Needs root;
# removes the lab whatever happens.
#   bench/firmware_bench.sh BUILD_DIR [--benchmark_...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
netlab=$root/tools/netlab
[ "$(id -u)" -eq 0 ] || { echo "firmware_bench: needs root for the virtual LAN" >&2; exit 1; }

source "$root/tools/netlab-session.sh"
lab_up kivofwb
log=$lab_work/central.log
# The central's log of every datagram would dominate its answer time: it goes nowhere.
lab_spawn /dev/null "$build/tools/centralsim/kivo-centralsim" \
    --central "00-1A-2B-3C-4D-5E,Casa Principal,V2.01,10.87.60.10"
sleep 1
"$netlab" run-pc "$build/bench/bench_firmware" "$@"
