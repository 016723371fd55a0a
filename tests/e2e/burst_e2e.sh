#!/usr/bin/env bash
# The logged-in desktop program hears 10,000 discovery answers from 16 centrals (the demo
# account's two and fourteen new ones, each from an address of its own on the LAN side)
# within 5 s. The GUI test (MainJobGui.DiscoveryBurst) checks that it keeps running, gives
# its memory back and shows each central's tile once; this script counts what the PC sends.
#   burst_e2e.sh TEST_PROGRAM CLOUDSIM SEED PROGRAM_DIR
set -euo pipefail
test_program=$1
cloudsim=$2
seed=$3
program_dir=$4
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: the login's discovery and trace
# lines, and a few trace lines a second while the answers come.
lab_udp_ceiling=400
lab_test burst_e2e kivobu
work=$lab_work

lab_cloud
lab_desktop_folder "$program_dir"

macs="00-1A-2B-3C-4D-5E 00-1A-2B-3C-4D-6F"
for i in $(seq 0 13); do
    macs="$macs 00-1A-2B-3C-5E-$(printf '%02X' "$i")"
    "$lab_netlab" run-lan ip addr add "10.87.60.$((40 + i))/24" dev lan0
done
for ip in 10.87.60.38 10.87.60.39; do
    "$lab_netlab" run-lan ip addr add "$ip/24" dev lan0
done

"$lab_netlab" run-pc env QT_QPA_PLATFORM=offscreen KIVO_E2E_PROGRAM_DIR="$work/program" \
    KIVO_BURST_READY="$work/ready" KIVO_BURST_SENT="$work/sent" KIVO_BURST_MACS="$macs" \
    "$test_program" --gtest_filter=MainJobGui.DiscoveryBurst >"$work/test.out" 2>&1 &
test_pid=$!
lab_pids+=("$test_pid")
for _ in $(seq 600); do
    [ -e "$work/ready" ] && break
    kill -0 "$test_pid" 2>/dev/null || break
    sleep 0.1
done
[ -e "$work/ready" ] || lab_fail "the program never got ready for the burst"

before=$(lab_pc_udp_sent)
"$lab_netlab" run-lan python3 - "$macs" <<'PY' || lab_fail "the answers could not be sent"
import socket, sys, time

macs = sys.argv[1].split()
addresses = ["10.87.60.38", "10.87.60.39"] + ["10.87.60.%d" % (40 + i) for i in range(14)]
senders = []
for mac, address in zip(macs, addresses):
    answer = bytearray(43)
    answer[0] = 0x6F
    answer[2:8] = bytes.fromhex(mac.replace("-", ""))
    name = ("Central " + mac[-2:]).encode()
    answer[8:8 + len(name)] = name
    answer[34:39] = b"V2.01"
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind((address, 8760))
    senders.append((s, bytes(answer)))
total = 10000
start = time.monotonic()
for n in range(total):
    s, answer = senders[n % len(senders)]
    s.sendto(answer, ("10.87.60.1", 8760))
    # 2,000 a second, in bursts of 20.
    if n % 20 == 19:
        delay = start + (n + 1) / 2000.0 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
print("sent %d answers in %.1f s" % (total, time.monotonic() - start))
PY
after=$(lab_pc_udp_sent)
touch "$work/sent"
wait "$test_pid" || lab_fail "the GUI test failed"
cat "$work/test.out" | grep -E '^burst:|PASSED|FAILED' || true
echo "burst_e2e: the PC sent $((after - before)) datagrams during the 10,000 answers"
