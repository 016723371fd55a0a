#!/usr/bin/env bash
# The cameras without windows, end to end in a fresh lab: the cloud simulator and two
# simulated IP cameras on the LAN side, kivoctl on the PC side. The search broadcast and
# the answers, two camera records added to the demo account's central and uploaded, then
# one camera moved with the change request: it answers from its new address and the
# account holds its new stream address.
#   cameras_e2e.sh KIVOCTL CLOUDSIM CAMERASIM NETLAB SEED
set -euo pipefail
source "$(dirname "$0")/../../tools/netlab-session.sh"
# The most UDP datagrams the PC may send in this test: a few times what it needs.
lab_udp_ceiling=20
lab_kivoctl_test cameras_e2e kivocam "$@"

central=00-1A-2B-3C-4D-5E
first=00:12:41:A2:3C:01
moved_ip=10.87.60.40
url() { echo "\"URL\":\"rtsp://$1:554/user=admin&password=&channel=1&stream=0.sdp\""; }

# The camera's new address exists on the LAN side, so it can answer from there.
"$netlab" run-lan ip addr add "$moved_ip/24" dev lan0
lab_cloud
lab_spawn "$work/cameras.jsonl" "$simulator" --camera "$first,Portao,10.87.60.30" \
    --camera "00:12:41:a2:3c:02,Garagem,10.87.60.31,admin,segredo" --twice 00:12:41:a2:3c:02
lab_wait_for "$work/cameras.jsonl" 'cameras ready'

login=(--user demo --password demo1234)

lab_ctl cameras add "${login[@]}" --central "$central" --wait 1500 >"$work/add.json" \
    2>"$work/add.err" || lab_fail "cameras add failed"
tr -d ' \n' <"$work/add.json" >"$work/add.flat"
[ "$(grep -o '"TipoCamera":200' "$work/add.flat" | wc -l)" -ge 2 ] || lab_fail "no camera records printed"
grep -q '"added":\[{"id":[1-9]' "$work/add.flat" || lab_fail "the new cameras were not uploaded"
[ "$(grep '"operation":"sync_security_new"' "$work/cloud.jsonl" | grep -c '"opc":"1"')" -eq 2 ] ||
    lab_fail "not exactly two new cameras uploaded"

lab_ctl account dump "${login[@]}" --centrals "$central" >"$work/dump.json" 2>"$work/dump.err" ||
    lab_fail "account dump failed"
tr -d ' \n' <"$work/dump.json" >"$work/dump.flat"
for ip in 10.87.60.30 10.87.60.31; do
    [ "$(grep -o "$(url $ip)" "$work/dump.flat" | wc -l)" -eq 1 ] ||
        lab_fail "the account does not hold one camera at $ip"
done

lab_ctl cameras set-address --camera "$first" --ip "$moved_ip" "${login[@]}" --central "$central" \
    >"$work/move.json" 2>"$work/move.err" || lab_fail "cameras set-address failed"
grep -q "applied: now at $moved_ip" "$work/cameras.jsonl" || lab_fail "the camera did not take the change"

lab_ctl cameras search --wait 1500 >"$work/search.json" 2>"$work/search.err" ||
    lab_fail "cameras search failed"
grep -q "\"HostIP\": \"$moved_ip\"" "$work/search.json" || lab_fail "the moved camera did not answer"
grep -q "\"address\":\"$moved_ip\",\"direction\":\"out\"" "$work/cameras.jsonl" ||
    lab_fail "the moved camera did not answer from its new address"

lab_ctl account dump "${login[@]}" --centrals "$central" >"$work/dump2.json" 2>"$work/dump2.err" ||
    lab_fail "second account dump failed"
tr -d ' \n' <"$work/dump2.json" >"$work/dump2.flat"
grep -q "$(url $moved_ip)" "$work/dump2.flat" || lab_fail "the account does not hold the new stream address"
echo "cameras_e2e: passed"
