#!/usr/bin/env bash
# The centrals and devices pages without windows, end to end in a fresh lab: the cloud
# simulator and a new simulated central on the LAN side, kivoctl on the PC side. Login,
# discovery, attaching the central with its default devices, "REGISTER DEVICE", the
# device created with its loads, the upload sweep, and the configuration connection.
#   pages_e2e.sh KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED
set -euo pipefail
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=20
lab_kivoctl_test pages_e2e kivopg "$@"

mac=00-1A-2B-3C-4D-99
lab_cloud
lab_spawn "$work/central.jsonl" "$simulator" --central "$mac,Nova,V2.01,10.87.60.10" \
    --register 20,1,1
lab_wait_for "$work/central.jsonl" 'centrals ready'

ctl() { lab_ctl "$@" --user kivo --password kivo1234; }

ctl centrals attach --wait 1500 >"$work/attach.json" 2>"$work/attach.err" ||
    lab_fail "centrals attach failed"
tr -d ' \n' <"$work/attach.json" >"$work/attach.flat"
grep -q "\"mac\":\"$mac\"" "$work/attach.flat" || lab_fail "the new central was not attached"
grep -q '"nome":"MVXOrvin"' "$work/attach.flat" || lab_fail "no radio-motor device"
grep -q '"nome":"IRBlaster"' "$work/attach.flat" || lab_fail "no IR blaster device"
grep -q '"operation":"sync_central"' "$work/cloud.jsonl" || lab_fail "the central was not uploaded"

ctl devices register --central "$mac" >"$work/register.json" 2>"$work/register.err" ||
    lab_fail "devices register failed"
tr -d ' \n' <"$work/register.json" >"$work/register.flat"
grep -q '"mac":20' "$work/register.flat" || lab_fail "the announced device was not created"
grep -q '"lcargas":\[{"id":[1-9]' "$work/register.flat" || lab_fail "the device's load was not uploaded"
grep -q '"operation":"sync_charge' "$work/cloud.jsonl" || lab_fail "no load upload in the service log"
grep -q 'REGISTER DEVICE' "$work/central.jsonl" || lab_fail "REGISTER DEVICE did not reach the central"
grep -q 'GET CONFIG DATA TCP' "$work/central.jsonl" || lab_fail "the configuration connection was not asked for"
echo "pages_e2e: passed"
