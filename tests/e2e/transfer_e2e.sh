#!/usr/bin/env bash
# Starts two simulated centrals on the LAN side of a fresh lab and runs the configuration
# transfer's end-to-end test on the PC side, which reads the simulator's log; removes the
# lab whatever happens.
#   transfer_e2e.sh E2E_TEST_PROGRAM CENTRALSIM NETLAB
set -euo pipefail
test_program=$1
centralsim=$2
netlab=$3
[ "$(id -u)" -eq 0 ] || { echo "transfer_e2e: needs root for the virtual LAN; skipped"; exit 77; }

source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=40
lab_up kivotr
log=$lab_work/centrals.jsonl
lab_spawn "$log" "$centralsim" \
    --central 00-1A-2B-3C-4D-5E,Sala,V1.54,10.87.60.10 \
    --central 00-1A-2B-3C-4D-5F,Cozinha,V2.00,10.87.60.11
lab_wait_for "$log" 'centrals ready'

"$netlab" run-pc env KIVO_CENTRALSIM_LOG="$log" "$test_program"
echo "transfer_e2e: passed"
