#!/usr/bin/env bash
# The desktop program on the PC side of a fresh lab, offscreen, hears an unsolicited
# datagram of every kind that it acts on (each central answer, report and
# acknowledgement, and the program's own trace lines), broadcast and sent to it, from a
# host of the LAN side. It must answer with a handful of datagrams at most, never a
# stream, and keep running.
#   flood_e2e.sh CLOUDSIM SEED PROGRAM_DIR
set -euo pipefail
cloudsim=$1
seed=$2
program_dir=$3
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=60
lab_test flood_e2e kivofl
work=$lab_work

lab_cloud
lab_desktop_folder "$program_dir"

"$lab_netlab" run-pc env QT_QPA_PLATFORM=offscreen "$work/program/kivo-config" \
    >"$work/program.out" 2>&1 &
program=$!
lab_pids+=("$program")
for _ in $(seq 100); do
    "$lab_netlab" run-pc ss -uln | grep -q ':8760 ' && break
    sleep 0.1
done
"$lab_netlab" run-pc ss -uln | grep -q ':8760 ' || lab_fail "the program never listened on 8760"
sleep 3 # start-up's own trace lines are not what is counted

before=$(lab_pc_udp_sent)
"$lab_netlab" run-lan python3 - <<'PY' || lab_fail "the datagrams could not be sent"
import socket

discovery = bytearray(43)
discovery[0] = 0x6F
discovery[1:7] = bytes.fromhex("001A2B3C4D99")
discovery[8:8 + 6] = b"Intrusa"[:6]
discovery[34:34 + 5] = b"V2.01"
kinds = [
    b"REGISTERED: MAC%17,V%1,ID%12", b"REGISTER MVX OK", b"REGISTER MVX ERROR",
    b"CAPTURE IR ERROR", b"DELETE ALL IR OK", b"DELETE ALL IR failed", b"x DELETE ALL IR OK",
    bytes(discovery), b"\x6f\x00\xc7\x00" + bytes(range(40)), b"\x6f\x00\xc7\x80" + bytes(20),
    b"\x6f\x00\xc7\x01" + bytes(20), b"\x0b\x00\x85\x01", b"\x96\x03\x00\x00",
    b"\x0f\x01\x02\x00\x00", b"IR answer: codes erased", b"IR answer: learning failed",
    b"replacement device: 12 17", b"getting boxes",
]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.bind(("10.87.60.10", 8760))
for kind in kinds:
    for target in ("255.255.255.255", "10.87.60.1"):
        s.sendto(kind, (target, 8760))
        s.sendto(kind, (target, 34569))
PY
sleep 4
after=$(lab_pc_udp_sent)
kill -0 "$program" 2>/dev/null || lab_fail "the program ended after the datagrams"
sent=$((after - before))
echo "flood_e2e: the program sent $sent datagrams after the unsolicited ones"
[ "$sent" -le 20 ] || lab_fail "the program sent $sent datagrams after 36 unsolicited ones"

# A second program of the same user says that one runs (a box nobody answers here): it
# opens no socket beside the first and sends nothing.
before=$(lab_pc_udp_sent)
"$lab_netlab" run-pc env QT_QPA_PLATFORM=offscreen "$work/program/kivo-config" \
    >"$work/second.out" 2>&1 &
lab_pids+=("$!")
sleep 3
listeners=$("$lab_netlab" run-pc ss -uln | grep -c ':8760 ' || true)
[ "$listeners" -eq 1 ] || lab_fail "$listeners programs listen on 8760"
kill -0 "$program" 2>/dev/null || lab_fail "the first program ended when a second one started"
sent=$(($(lab_pc_udp_sent) - before))
[ "$sent" -le 2 ] || lab_fail "$sent datagrams went out while a second program started"
echo "flood_e2e: a second program opened no socket beside the first"
