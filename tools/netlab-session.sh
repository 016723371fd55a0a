# Sourced by the scripts that run something in a fresh virtual LAN (tools/netlab).
#   lab_up PREFIX         starts a lab named PREFIX plus the shell's id; $lab_work is a
#                         temporary folder; the lab, the processes started with lab_spawn
#                         and the folder are removed when the script exits, whatever happens
#   lab_spawn LOG CMD...  runs CMD on the LAN side in the background, its output in LOG
#   lab_wait_for LOG TEXT waits up to 5 s for TEXT to appear in LOG
#   lab_test NAME PREFIX  for an end-to-end test: skips it (exit 77) unless run as root,
#                         then lab_up PREFIX
#   lab_fail MESSAGE      fails the test named by lab_test with MESSAGE and every file of
#                         $lab_work
#   lab_kivoctl_test NAME PREFIX KIVOCTL CLOUDSIM SIMULATOR NETLAB SEED
#                         for an end-to-end test of kivoctl: sets $kivoctl, $cloudsim,
#                         $simulator, $netlab and $seed from the test's arguments, then
#                         lab_test NAME PREFIX; $work is $lab_work
#   lab_cloud             runs the cloud simulator seeded from $seed on the LAN side, its
#                         calls logged in $work/cloud.jsonl, and waits until it listens
#   lab_desktop_folder DIR copies the program folder DIR to $work/program, its servers
#                         pointed at that cloud simulator
#   lab_ctl ARGS...       runs $kivoctl on the PC side against that cloud simulator
#   lab_pc_udp_sent       prints how many UDP datagrams the PC side has sent so far
# Every lab counts the UDP datagrams that the PC side sends (what the program puts on the
# customer's LAN) and prints the count when it ends; a script that sets lab_udp_ceiling
# fails when the count is above it.
lab_netlab="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/netlab"
lab_pids=()

lab_pc_udp_sent() {
    "$lab_netlab" run-pc awk '$1 == "Udp:" && $2 ~ /^[0-9]+$/ { print $5 }' /proc/net/snmp
}

lab_cleanup() {
    local status=$? sent
    for pid in "${lab_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if sent=$(lab_pc_udp_sent 2>/dev/null); then
        echo "${lab_test_name:-$NETLAB_NAME}: the PC sent $sent UDP datagrams"
        if [ -n "${lab_udp_ceiling:-}" ] && [ "$sent" -gt "$lab_udp_ceiling" ]; then
            echo "${lab_test_name:-$NETLAB_NAME}: more than the $lab_udp_ceiling expected"
            [ "$status" -eq 0 ] && status=1
        fi
    fi
    "$lab_netlab" down || true
    rm -rf "$lab_work"
    exit "$status"
}

lab_up() {
    export NETLAB_NAME="$1$$"
    lab_work=$(mktemp -d)
    trap lab_cleanup EXIT
    "$lab_netlab" up
}

lab_spawn() {
    local log=$1
    shift
    "$lab_netlab" run-lan "$@" >"$log" 2>&1 &
    lab_pids+=($!)
}

lab_wait_for() {
    for _ in $(seq 50); do
        grep -q "$2" "$1" && return 0
        sleep 0.1
    done
    return 0
}

lab_test() {
    lab_test_name=$1
    [ "$(id -u)" -eq 0 ] || { echo "$1: needs root for the virtual LAN; skipped"; exit 77; }
    lab_up "$2"
}

lab_fail() {
    echo "$lab_test_name: $1"
    for f in "$lab_work"/*; do echo "--- $f"; cat "$f"; done
    exit 1
}

lab_kivoctl_test() {
    kivoctl=$3
    cloudsim=$4
    simulator=$5
    netlab=$6
    seed=$7
    lab_test "$1" "$2"
    work=$lab_work
}

lab_cloud() {
    lab_spawn "$work/cloud.out" "$cloudsim" --listen 10.87.60.20:8080 --db :memory: \
        --seed "$seed" --log "$work/cloud.jsonl"
    lab_wait_for "$work/cloud.out" 'listening on'
}

lab_desktop_folder() {
    cp -a "$1" "$work/program"
    sed -i -E "/^\[SERVERS\]/,/^\[/ s#^([a-z_]+)=.*#\1=http://10.87.60.20:8080/#" \
        "$work/program/Sistema.ncs"
}

lab_ctl() {
    "$lab_netlab" run-pc "$kivoctl" --server http://10.87.60.20:8080/ "$@"
}
