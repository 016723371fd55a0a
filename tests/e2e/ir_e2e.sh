#!/usr/bin/env bash
# IR codes without windows, end to end in a fresh lab: the cloud simulator and a new
# simulated central on the LAN side (it reports a generated NEC press in two datagrams on
# "CAPTURE IR"), kivoctl on the PC side. A code learnt, written and stored under a key,
# then played: the central keeps exactly the learnt text, received in chunks 200 ms apart
# with the store command after the last pause and the 500 ms before storing.
#   ir_e2e.sh KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED
set -euo pipefail
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=50
lab_kivoctl_test ir_e2e kivoir "$@"

mac=00-1A-2B-3C-4D-98
blaster=519
key=5
lab_cloud
lab_spawn "$work/central.jsonl" "$simulator" --central "$mac,Nova,V2.01,10.87.60.10" \
    --ir-signal nec:0:18 --ir-parts 2 --ir-store-script "$key:4x1"
lab_wait_for "$work/central.jsonl" 'centrals ready'

ctl() { lab_ctl "$@" --user kivo --password kivo1234; }

ctl centrals attach --wait 1500 >"$work/attach.json" 2>"$work/attach.err" ||
    lab_fail "centrals attach failed"

ctl ir learn --central "$mac" --blaster "$blaster" >"$work/learn.json" 2>"$work/learn.err" ||
    lab_fail "ir learn failed"
code=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["code"])' "$work/learn.json")
[[ $code == "0000 006D 0022 0002 0157 00AC "* ]] || lab_fail "unexpected learnt code: $code"

# A code that fails the checks is refused before anything is sent.
if ctl ir store --central "$mac" --blaster "$blaster" --key "$key" --code "0000 006D 0022" \
    >"$work/bad.json" 2>"$work/bad.err"; then
    lab_fail "a bad code was accepted"
fi
grep -q "IR Code error" "$work/bad.err" || lab_fail "the bad code was not reported as IR Code error"

# The central's script fails the first attempt for the key, then stores.
if ctl ir store --central "$mac" --blaster "$blaster" --key "$key" --code "$code" \
    >"$work/store1.json" 2>"$work/store1.err"; then
    lab_fail "a failed store was reported as success"
fi
grep -q '"result": 4' "$work/store1.json" || lab_fail "the scripted failure was not printed"
ctl ir store --central "$mac" --blaster "$blaster" --key "$key" --code "$code" \
    >"$work/store.json" 2>"$work/store.err" || lab_fail "ir store failed"
grep -q '"text": "OK"' "$work/store.json" || lab_fail "the central's answer was not OK"

ctl ir test --central "$mac" --blaster "$blaster" --key "$key" >"$work/test.json" \
    2>"$work/test.err" || lab_fail "ir test failed"
lab_wait_for "$work/central.jsonl" '"event":"ir_play"'

python3 - "$work/central.jsonl" "$code" "$blaster" "$key" <<'PY' || lab_fail "the central did not receive the code as expected"
import json, sys
from datetime import datetime
path, code, blaster, key = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
lines = [json.loads(l) for l in open(path) if l.startswith('{')]
stores = [l for l in lines if l.get("event") == "ir_store"]
if [s["result"] for s in stores] != [4, 1]:
    sys.exit(f"store results: {stores}")
if stores[1]["code"] != code or stores[1]["blaster"] != blaster or stores[1]["key"] != key:
    sys.exit(f"stored {stores[1]} instead of {code}")
plays = [l for l in lines if l.get("event") == "ir_play"]
if len(plays) != 1 or plays[0]["code"] != code:
    sys.exit(f"played: {plays}")
# The datagrams of the second (successful) store.
received = [(l["hex"], datetime.fromisoformat(l["time"])) for l in lines if "hex" in l]
last_store = max(i for i, (h, _) in enumerate(received) if h.startswith("0B 52"))
first_chunk = max(i for i, (h, _) in enumerate(received[:last_store]) if h.startswith("09 00 08 00"))
chunks = received[first_chunk:last_store]
if [int(h.split()[3], 16) for h, _ in chunks] != list(range(len(chunks))) or len(chunks) != 3:
    sys.exit(f"chunks: {[h[:11] for h, _ in chunks]}")
words = code.split()[1:]
data = b"".join(bytes.fromhex(h)[4:] for h, _ in chunks)
if data != b"".join(int(w, 16).to_bytes(2, "little") for w in words):
    sys.exit("the chunks do not carry the code")
if received[last_store][0] != f"0B 52 {key:02X} {blaster & 0xFF:02X} {blaster >> 8:02X}":
    sys.exit(f"store command: {received[last_store][0]}")
times = [t for _, t in chunks] + [received[last_store][1]]
gaps = [(times[i + 1] - times[i]).total_seconds() for i in range(len(times) - 1)]
if any(g < 0.18 or g > 0.6 for g in gaps[:-1]):
    sys.exit(f"chunk gaps: {gaps}")
# 200 ms after the last chunk, then 500 ms before the store command.
if not 0.68 <= gaps[-1] <= 1.2:
    sys.exit(f"store gap: {gaps[-1]}")
PY
echo "ir_e2e: passed"
