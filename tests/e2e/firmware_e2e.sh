#!/usr/bin/env bash
# The firmware update without windows, end to end in a fresh lab: the cloud simulator and
# two simulated centrals on the LAN side (one paced by its version, one acknowledging every
# line and scripted to refuse line 10 of its first image), kivoctl on the PC side.
# A first update of every outdated central stops at the refused line and says so; a second
# one, with a local image and the RF table, updates both: each central reassembles exactly
# the image prepared for it, and the RF table arrives on its configuration connection.
#   firmware_e2e.sh KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED
set -euo pipefail
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=400
lab_kivoctl_test firmware_e2e kivofw "$@"

paced=00-1A-2B-3C-4D-A1
acked=00-1A-2B-3C-4D-A2
mkdir -p "$work/images"
# Short seeded images keep the paced transfers (200 ms a line) brief.
python3 - "$seed" "$work/seed.json" <<'PY'
import json, sys
seed = json.load(open(sys.argv[1]))
for image in seed["firmware"]:
    image["lines"] = 40
json.dump(seed, open(sys.argv[2], "w"))
PY
seed=$work/seed.json
lab_cloud
lab_spawn "$work/paced.jsonl" "$simulator" --central "$paced,Paced,V1.50,10.87.60.10" \
    --firmware-out "$work/images"
lab_spawn "$work/acked.jsonl" "$simulator" --central "$acked,Acked,V1.55,10.87.60.11" \
    --firmware-out "$work/images" --firmware-refuse-line 10
lab_wait_for "$work/paced.jsonl" 'centrals ready'
lab_wait_for "$work/acked.jsonl" 'centrals ready'

ctl() { lab_ctl "$@" --user kivo --password kivo1234; }

ctl centrals attach --wait 1500 >"$work/attach.json" 2>"$work/attach.err" ||
    lab_fail "centrals attach failed"
ctl firmware check --wait 1500 >"$work/check.json" 2>"$work/check.err" ||
    lab_fail "firmware check failed"
for mac in "$paced" "$acked"; do
    grep -q "$mac" "$work/check.json" || lab_fail "firmware check does not list $mac"
done

if ctl firmware update --all-outdated --wait 1500 >"$work/first.json" 2>"$work/first.err"; then
    lab_fail "the update with a refused line succeeded"
fi
python3 - "$work/first.json" "$acked" <<'PY' || lab_fail "the first report is wrong: $(cat "$work/first.json")"
import json, sys
report = {c["mac"]: c for c in json.load(open(sys.argv[1]))["centrals"]}
acked = report[sys.argv[2]]
assert acked["result"] == "failed" and "line 10" in acked["reason"], acked
others = [c for mac, c in report.items() if mac != sys.argv[2]]
assert all(c["result"] in ("updated", "skipped") for c in others), others
PY

# The seed's image shape: a header, a record with both placeholders, data, an end record.
python3 - "$work/image.srec" <<'PY'
import sys
def record(kind, payload):
    body = [len(payload) + 1] + payload
    return kind + "".join("%02X" % b for b in body) + "%02X" % (0xFF - sum(body) % 256)
lines = [record("S0", [0, 0] + list(b"firmware e2e"))]
lines.append(record("S1", [0x10, 0x00] + list(bytes.fromhex("0050C2883F00121E1234A5A5A5A5"))))
lines += [record("S1", [0x10 + i // 16, (i * 16) % 256] + [(i * 7 + k) % 256 for k in range(16)])
          for i in range(1, 40)]
lines.append(record("S9", [0x10, 0x00]))
open(sys.argv[1], "w").write("\r\n".join(lines) + "\r\n")
PY

ctl firmware update --all-outdated --wait 1500 --image "$work/image.srec" --rf-table \
    >"$work/second.json" 2>"$work/second.err" || lab_fail "the second update failed: $(cat "$work/second.json" "$work/second.err")"
grep -q 'firmware 00-1A-2B-3C-4D-A1' "$work/second.err" || lab_fail "no progress for the paced central"

python3 - "$work" "$paced" "$acked" "$seed" <<'PY' || lab_fail "the update did not arrive as prepared"
import json, sys
work, macs, seed = sys.argv[1], sys.argv[2:4], sys.argv[4]
report = {c["mac"]: c["result"] for c in json.load(open(work + "/second.json"))["centrals"]}
assert all(report.get(m) == "updated" for m in macs), report
source = [l.strip() for l in open(work + "/image.srec") if l.strip()]
for mac in macs:
    reversed_mac = "".join(reversed([mac.replace("-", "")[i:i + 2] for i in range(0, 12, 2)]))
    value = "%08X" % (0x470000 + int(reversed_mac[-3:], 16) * 32)
    lines = [l.replace("0050C2883F00", reversed_mac).replace("121E1234", value) if i < 21 else l
             for i, l in enumerate(source)]
    at = next(i for i, l in enumerate(lines) if reversed_mac in l)
    pairs = sum(int(lines[at][j:j + 2], 16) for j in range(2, len(lines[at]) - 2, 2))
    lines[at] = lines[at][:-2] + "%02X" % (0xFF - pairs % 256)
    expected = ("\n".join(lines) + "\n").encode()
    got = open(f"{work}/images/{mac.replace('-', '')}.srec", "rb").read()
    assert got == expected, f"{mac}: image differs"
table = next(t["table"] for t in json.load(open(seed))["rx_tables"] if t["produto"] == 3)
message = b"RFRX TABLE: " + bytes.fromhex(table.replace(" ", ""))
for name in ("paced", "acked"):
    entries = [json.loads(l) for l in open(f"{work}/{name}.jsonl") if l.startswith("{")]
    tcp = [bytes.fromhex(e["hex"].replace(" ", "")) if "hex" in e else e["text"].encode()
           for e in entries if e.get("transport") == "tcp"]
    assert any(t.startswith(message) for t in tcp), f"{name}: no RF table on TCP: {tcp}"
PY
echo "firmware_e2e: passed"
