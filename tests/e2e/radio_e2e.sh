#!/usr/bin/env bash
# The radio motors without windows, end to end in a fresh lab: the cloud simulator and a
# new simulated central on the LAN side, kivoctl on the PC side. A channel paired and
# uploaded, then unpaired with its movement test: the central hears the commands in order,
# 1.5 s apart during the movement test, and the account holds the channel only in between.
#   radio_e2e.sh KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED
set -euo pipefail
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=40
lab_kivoctl_test radio_e2e kivorad "$@"

mac=00-1A-2B-3C-4D-99
lab_cloud
lab_spawn "$work/central.jsonl" "$simulator" --central "$mac,Nova,V2.01,10.87.60.10"
lab_wait_for "$work/central.jsonl" 'centrals ready'

ctl() { lab_ctl "$@" --user kivo --password kivo1234; }
channel_in_dump() {
    ctl account dump --centrals "$mac" >"$work/dump.json" 2>"$work/dump.err" ||
        lab_fail "account dump failed"
    tr -d ' \n' <"$work/dump.json" | grep -q '"nome":"MVXOrvin1"'
}

ctl centrals attach --wait 1500 >"$work/attach.json" 2>"$work/attach.err" ||
    lab_fail "centrals attach failed"

ctl radio pair --central "$mac" >"$work/pair.json" 2>"$work/pair.err" || lab_fail "radio pair failed"
tr -d ' \n' <"$work/pair.json" | grep -q '"channels":\[{"id":[1-9][0-9]*,"canal":1' ||
    lab_fail "the paired channel was not uploaded"
channel_in_dump || lab_fail "the account does not hold the paired channel"

ctl radio unpair --central "$mac" --channel 1 >"$work/unpair.json" 2>"$work/unpair.err" ||
    lab_fail "radio unpair failed"
tr -d ' \n' <"$work/unpair.json" | grep -q '"channels":\[\]' || lab_fail "the channel is still listed"
if channel_in_dump; then lab_fail "the account still holds the unpaired channel"; fi

python3 - "$work/central.jsonl" <<'PY' || lab_fail "the central did not hear the radio commands as expected"
import json, sys
from datetime import datetime
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('{')]
radio = [(l["text"], datetime.fromisoformat(l["time"])) for l in lines
         if l.get("text", "").startswith("MVX")]
texts = [t for t, _ in radio]
test = "MVXTEST ID%10 MAC%1 CHAN%1 = %{} "
expected = ["MVXMOTOR MAC%1 ", "MVXMOTOR MAC%1 "] + [test.format(c) for c in
                                                    (250, 252, 251, 250, 252, 251)]
if texts != expected:
    sys.exit(f"commands: {texts}")
times = [t for _, t in radio]
gaps = [(times[i + 1] - times[i]).total_seconds() for i in range(2, 7)]
if any(g < 1.45 or g > 3 for g in gaps):
    sys.exit(f"gaps: {gaps}")
PY
echo "radio_e2e: passed"
