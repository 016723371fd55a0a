#!/usr/bin/env bash
# The desktop program's main job driven through its widgets, end to end in a fresh lab:
# the cloud simulator and three simulated centrals on the LAN side (the demo account's
# two and a new one that announces a keypad dimmer after "REGISTER DEVICE"), the GUI test
# on the PC side with a copy of the program folder whose servers are the simulator. After
# each run, full mode first, then reduced mode, the outcome is checked from outside: the
# cloud holds the new central and its device, and each central that was sent its
# configuration received the commands of kivoctl's dry run, in that order.
#   main_job_e2e.sh TEST_PROGRAM KIVOCTL CLOUDSIM CENTRALSIM NETLAB SEED PROGRAM_DIR
set -euo pipefail
test_program=$1
kivoctl=$2
cloudsim=$3
centralsim=$4
netlab=$5
seed=$6
program_dir=$7
[ "$(id -u)" -eq 0 ] || { echo "main_job_e2e: needs root for the virtual LAN; skipped"; exit 77; }

source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=600
lab_up kivomj
work=$lab_work
fail() {
    echo "main_job_e2e: $1"
    for f in "$work"/*.out "$work"/*.jsonl "$work"/*.err; do
        [ -f "$f" ] && { echo "--- $f"; tail -n 60 "$f"; }
    done
    exit 1
}

cloud_ip=10.87.60.20
server=http://$cloud_ip:8780/
new_ip=10.87.60.12
new_mac=00-1A-2B-3C-4D-8C

cp -a "$program_dir" "$work/program"
sed -i -E "/^\[SERVERS\]/,/^\[/ s#^([a-z_]+)=.*#\1=$server#" "$work/program/Sistema.ncs"

# The new central answers from an address of its own on the LAN side.
"$netlab" run-lan ip addr add "$new_ip/24" dev lan0
lab_spawn "$work/cloud.out" "$cloudsim" --listen "$cloud_ip:8780" --db :memory: --seed "$seed" \
    --log "$work/cloud.jsonl"
lab_spawn "$work/centrals.jsonl" "$centralsim" \
    --central "00-1A-2B-3C-4D-5E,Casa Principal,V1.54,10.87.60.10" \
    --central "00-1A-2B-3C-4D-6F,Casa de Praia,V2.01,10.87.60.11" \
    --central "$new_mac,Casa Nova,V2.01,$new_ip" \
    --register 12,1,2
lab_wait_for "$work/cloud.out" 'listening on'
lab_wait_for "$work/centrals.jsonl" 'centrals ready'

ctl() {
    "$netlab" run-pc "$kivoctl" --program-dir "$work/program" --server "$server" "$@"
}

# Runs one mode of the GUI test on the PC side, then downloads the account it left.
run_mode() {
    "$netlab" run-pc env KIVO_E2E_PROGRAM_DIR="$work/program" "$test_program" \
        --gtest_filter="MainJobGui.$1" || fail "the GUI test failed in $1"
    ctl account dump --user demo --password demo1234 >"$work/$1-dump.json" \
        2>"$work/$1-dump.err" || fail "account dump after $1 failed"
}

# A list of commands as "transport|payload" lines; the clock datagram's bytes are the time
# it was sent, so only its kind is compared.
normalise() {
    awk -F'|' '{ payload = substr($0, length($1) + length($2) + 3)
                 if ($2 == "hex") {
                     if (substr(payload, 1, 8) == "0B 00 03" && length(payload) == 32)
                         payload = "clock"
                     else
                         payload = "hex " payload
                 }
                 print $1 "|" payload }'
}

# kivoctl's dry-run list (one field a line).
dry_commands() {
    sed -n -e 's/^ *"transport": "\([a-z]*\)",$/T\1/p' -e 's/^ *"text": "\(.*\)",$/Xtext|\1/p' \
        -e 's/^ *"hex": "\(.*\)",$/Xhex|\1/p' "$1" |
        awk '/^T/ { transport = substr($0, 2); next } { print transport "|" substr($0, 2) }' |
        normalise
}

# What the named simulated central received, in order.
received_commands() {
    sed -n "s/^{\"time\":\"[^\"]*\",\"central\":\"$1\",\"transport\":\"\([a-z]*\)\",\"from\":\"[^\"]*\",\"\(text\|hex\)\":\"\(.*\)\"}\$/\1|\2|\3/p" \
        "$work/centrals.jsonl" | normalise
}

# The central's configuration as the dry run lists it from the account must have reached
# it in that order from the last time its first command came: every command in turn, the
# TCP lines exactly (only the transfer writes them), other datagrams such as trace lines
# in between.
check_configuration() {
    local mode=$1 mac=$2 name=$3
    ctl config send --from "$work/$mode-dump.json" --dry-run --central "$mac" \
        >"$work/$mode-dry-$mac.json" 2>"$work/$mode-dry-$mac.err" || fail "dry run of $mac failed"
    dry_commands "$work/$mode-dry-$mac.json" >"$work/$mode-expected-$mac.txt"
    received_commands "$name" >"$work/$mode-received-$mac.txt"
    [ -s "$work/$mode-expected-$mac.txt" ] || fail "the dry run of $mac lists no command"
    awk -v name="$name" '
        FNR == NR { want[++n] = $0; next }
        { got[++m] = $0; if ($0 == want[1]) start = m }
        END {
            if (!start) { print name ": never received " want[1]; exit 1 }
            i = 1
            for (j = start; j <= m && i <= n; j++)
                if (got[j] == want[i]) i++
            if (i <= n) { print name ": command " i " of " n " missing or out of order: " want[i]; exit 1 }
            w = 0; g = 0
            for (k = 1; k <= n; k++) if (want[k] ~ /^tcp\|/) tw[++w] = want[k]
            for (j = start; j <= m; j++) if (got[j] ~ /^tcp\|/) tg[++g] = got[j]
            if (w != g) { print name ": " g " TCP lines received, " w " expected"; exit 1 }
            for (k = 1; k <= w; k++)
                if (tw[k] != tg[k]) { print name ": TCP line " k " is " tg[k] ", expected " tw[k]; exit 1 }
            print "main_job_e2e: " name " received its " n " commands in order"
        }' "$work/$mode-expected-$mac.txt" "$work/$mode-received-$mac.txt" ||
        fail "the configuration of $mac ($mode) did not arrive as listed"
}

# The devices of the central with MAC $2 in the account dump $1 (one field a line), as
# "id|address|loads" lines.
devices_of() {
    awk -v mac="$2" '
        /^    \}/ { inside = 0 }
        $0 == "      \"mac\": \"" mac "\"," { inside = 1; found = 1 }
        !inside { next }
        /^      "l[A-Za-z]*": / { devices = $1 == "\"ldispositivos\":" }
        !devices { next }
        /^        \{$/ { id = 0; address = 0; loads = 0; list = "" }
        /^          "id": / { id = $2 + 0 }
        /^          "mac": / { address = $2 + 0 }
        /^          "lcargas": / { list = "loads" }
        /^          "lcargasMonitoramento": / { list = "" }
        /^            \{$/ && list == "loads" { loads++ }
        /^        \}/ { print id "|" address "|" loads }
        END { exit !found }' "$1"
}

run_mode FullMode
# The cloud holds the new central with its default devices and the one it announced,
# with that device's loads.
devices_of "$work/FullMode-dump.json" "$new_mac" >"$work/FullMode-devices.txt" ||
    fail "the new central is not in the cloud"
for address in 1 2 12; do
    grep -q "^[1-9][0-9]*|$address|" "$work/FullMode-devices.txt" ||
        fail "device $address of the new central is not in the cloud"
done
grep -q '^[1-9][0-9]*|12|2$' "$work/FullMode-devices.txt" ||
    fail "the announced device's two loads are not in the cloud"
check_configuration FullMode "$new_mac" "Casa Nova"

run_mode ReducedMode
check_configuration ReducedMode 00-1A-2B-3C-4D-5E "Casa Principal"
echo "main_job_e2e: passed"
