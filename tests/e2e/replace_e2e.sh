#!/usr/bin/env bash
# The replacement of an IR blaster of the demo account without windows, end to end in a
# fresh lab: the cloud simulator and the account's central on the LAN side, kivoctl on
# the PC side. A new IR blaster announces itself; the central hears "DELETE ALL IR" for
# it and then every code of the old blaster again, byte for byte as the account holds
# them; the key the central refuses three times is reported as not migrated, in the
# output and in the log file.
#   replace_e2e.sh KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED
set -euo pipefail
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=100
lab_kivoctl_test replace_e2e kivorep "$@"

mac=00-1A-2B-3C-4D-5E
lab_cloud
# The new blaster answers at address 33; key 3 is refused three times.
lab_spawn "$work/central.jsonl" "$simulator" --central "$mac,Casa Principal,V1.54,10.87.60.10" \
    --register 33,2,4 --ir-store-script 3:2x3
lab_wait_for "$work/central.jsonl" 'centrals ready'

lab_ctl replace device --central "$mac" --device 2 --wait 5000 --user demo --password demo1234 \
    >"$work/replace.json" 2>"$work/replace.err" || lab_fail "replace device failed: $(tail -n 3 "$work/replace.err")"

python3 - "$work/replace.json" "$work/central.jsonl" "$seed" <<'PY' || lab_fail "the replacement did not go as expected"
import json, sys
out = json.load(open(sys.argv[1]))
lines = [json.loads(l) for l in open(sys.argv[2]) if l.startswith('{')]
tables = json.load(open(sys.argv[3]))["tables"]

if out["device"]["mac"] != 33 or out["ir"]["blaster"] != 33:
    sys.exit(f"device: {out['device']}, ir: {out['ir']}")
if out["ir"]["not_migrated"] != [{"canal": "TV Sala", "nome": "Volume -"}]:
    sys.exit(f"not migrated: {out['ir']['not_migrated']}")

texts = [l.get("text") for l in lines]
if "DELETE ALL IR MAC%33 ID%4" not in texts:
    sys.exit("no DELETE ALL IR for the new blaster")
first_store = next(i for i, l in enumerate(lines) if l.get("event") == "ir_store")
if texts.index("DELETE ALL IR MAC%33 ID%4") > first_store:
    sys.exit("DELETE ALL IR came after a store")

# The codes of the demo's first central's blaster, by key, as the account holds them.
channels = {c["id"] for c in tables["iavs_canais"] if c["iav_id"] == 1}
codes = {r["key"]: r["codigo"] for r in tables["iavs_irs"] if r["iavs_canais_id"] in channels}
stores = [l for l in lines if l.get("event") == "ir_store"]
if any(s["blaster"] != 33 for s in stores):
    sys.exit("a code was stored for another blaster")
attempts = {}
for s in stores:
    attempts.setdefault(s["key"], []).append(s)
if attempts.get(3) is None or [s["result"] for s in attempts[3]] != [2, 2, 2]:
    sys.exit(f"key 3: {attempts.get(3)}")
for key, codigo in codes.items():
    if key == 3:
        continue
    got = [s for s in attempts.get(key, []) if s["result"] == 1]
    if len(got) != 1 or got[0]["code"] != codigo:
        sys.exit(f"key {key}: {attempts.get(key)}")
PY

log=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["ir"]["log"])' "$work/replace.json")
"$netlab" run-pc cat "$log" >"$work/exportIR.txt" 2>/dev/null || cat "$log" >"$work/exportIR.txt" ||
    lab_fail "no log file at $log"
grep -q '^Channel name: TV Sala - Button name: Volume -$' "$work/exportIR.txt" ||
    lab_fail "the log does not list the code that was not migrated"
[ "$(grep -c '^Item doesnt sent$' "$work/exportIR.txt")" = 1 ] ||
    lab_fail "the log does not show one failed code"
echo "replace_e2e: passed"
