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

export NETLAB_NAME="kivobench$$"
log=$(mktemp)
sim=
cleanup() {
    local status=$?
    if [ -n "$sim" ]; then
        kill "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
    "$netlab" down || true
    rm -f "$log"
    exit "$status"
}
trap cleanup EXIT

"$netlab" up
"$netlab" run-lan "$build/tools/centralsim/kivo-centralsim" \
    --central "00-1A-2B-3C-4D-5E,Casa Principal,V1.54,10.87.60.10" \
    --central "00-1A-2B-3C-4D-6F,Casa de Praia,V2.01,10.87.60.11" >"$log" 2>&1 &
sim=$!
for _ in $(seq 50); do
    grep -q 'centrals ready' "$log" && break
    sleep 0.1
done
"$netlab" run-pc "$build/bench/bench_transfer" "$@"
