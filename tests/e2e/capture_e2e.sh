#!/usr/bin/env bash
# Capture files end to end in a fresh lab: the cloud simulator, a new simulated central
# (it announces a device after "REGISTER DEVICE" and reports a learnt IR code) and two
# simulated IP cameras on the LAN side, kivoctl on the PC side doing the main job with
# --capture: attach the central, register the device, add the cameras, learn and store an
# IR code, write the central's configuration. tshark with the shipped dissector then
# reads every capture: each packet is decoded by the dissector, and its kind and fields
# are those of the program's own decoding (the packet's comment).
#   capture_e2e.sh KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED CAMERASIM DISSECTOR
set -euo pipefail
camerasim=$6
dissector=$7
command -v tshark >/dev/null || { echo "capture_e2e: tshark is not installed; skipped"; exit 77; }
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=50
lab_kivoctl_test capture_e2e kivocap "$@"

mac=00-1A-2B-3C-4D-97
central_ip=10.87.60.10
blaster=519
lab_cloud
lab_spawn "$work/central.jsonl" "$simulator" --central "$mac,Nova,V2.01,$central_ip" \
    --register 20,1,1 --ir-signal nec:0:18 --ir-parts 2
lab_spawn "$work/cameras.jsonl" "$camerasim" --camera "00:12:41:A2:3C:01,Portao,10.87.60.30" \
    --camera "00:12:41:a2:3c:02,Garagem,10.87.60.31,admin,segredo"
lab_wait_for "$work/central.jsonl" 'centrals ready'
lab_wait_for "$work/cameras.jsonl" 'cameras ready'

# One step of the main job, its capture in $work/NAME.pcapng.
step() {
    local name=$1
    shift
    "$lab_netlab" run-pc "$kivoctl" --server http://10.87.60.20:8080/ \
        --capture "$work/$name.pcapng" "$@" --user kivo --password kivo1234 \
        >"$work/$name.json" 2>"$work/$name.err" || lab_fail "$name failed"
    grep -q "^capture: [1-9][0-9]* packets written to" "$work/$name.err" ||
        lab_fail "$name wrote no capture"
    # Its payloads hold the access interfaces' user codes: for its user only.
    [ "$(stat -c %a "$work/$name.pcapng")" = 600 ] ||
        lab_fail "the capture $name is readable by others ($(stat -c %a "$work/$name.pcapng"))"
}

step attach centrals attach --wait 1500
step register devices register --central "$mac"
step cameras cameras add --central "$mac" --wait 1500
step learn ir learn --central "$mac" --blaster "$blaster"
code=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["code"])' "$work/learn.json")
step store ir store --central "$mac" --blaster "$blaster" --key 5 --code "$code"
step config config send --central "$mac" --ip "$central_ip"

for name in attach register cameras learn store config; do
    tshark -n -r "$work/$name.pcapng" -X "lua_script:$dissector" -T fields -E occurrence=f \
        -e frame.number -e frame.comment -e kivo.kind -e kivo.summary \
        >"$work/$name.tshark" 2>"$work/$name.tshark.err" || lab_fail "tshark cannot read $name"
done

python3 - "$work" <<'PY' || lab_fail "the dissector does not read the captures as the program does"
import sys
work = sys.argv[1]
kinds = {}
for name in ["attach", "register", "cameras", "learn", "store", "config"]:
    lines = [l.rstrip("\n").split("\t") for l in open(f"{work}/{name}.tshark") if l.strip()]
    if not lines:
        sys.exit(f"{name}: no packets")
    for number, comment, kind, summary in lines:
        if not kind:
            sys.exit(f"{name} packet {number}: not decoded by the dissector ({comment})")
        if kind == "unknown":
            sys.exit(f"{name} packet {number}: unknown to the dissector ({comment})")
        if summary != comment:
            sys.exit(f"{name} packet {number}: dissector {summary!r}, program {comment!r}")
        kinds.setdefault(kind, 0)
        kinds[kind] += 1
expected = {"discovery-request", "discovery-answer", "device-announcement", "connection-request",
            "command", "camera-search", "camera-answer", "ir-learning-report", "ir-code-chunk",
            "ir-store-command", "ir-store-answer", "clock"}
missing = expected - set(kinds)
if missing:
    sys.exit(f"kinds never seen: {sorted(missing)}; seen: {kinds}")
print("capture_e2e: kinds seen:", dict(sorted(kinds.items())))
PY
echo "capture_e2e: passed"
