#!/usr/bin/env bash
# The demo: a virtual LAN (tools/netlab) with the cloud simulator, three simulated
# centrals (two of the demo account, one new) and two simulated IP cameras on the LAN
# side, and the desktop program on the PC side with a Sistema.ncs that points at the cloud
# simulator. Without a display, kivoctl does the main job instead: log in, discover and
# attach the centrals, register the device the new central announces, add the cameras to
# a central, upload, write every central's configuration, and print a summary. The logs are copied to the build folder's demo-logs/; everything else
# is removed on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KIVO_BUILD_DIR:-$root/build}
netlab=$root/tools/netlab
cloud_ip=10.87.60.20
server="http://$cloud_ip:8780/"
user=demo
password=demo1234
# A central the demo account does not have yet, on an extra address of the LAN side.
new_central="00-1A-2B-3C-4D-8C,Casa Nova,V2.01,10.87.60.12"
logs=$build/demo-logs

source "$root/tools/netlab-session.sh"
lab_up kivodemo
work=$lab_work
# Lists the summary is made of; not logs.
lists=$work/lists
mkdir -p "$lists"

# The lab's folder goes with the lab: its logs are kept in the build folder first.
save_logs() {
    rm -rf "$logs"
    mkdir -p "$logs"
    find "$work" -maxdepth 1 -type f -exec cp {} "$logs/" \;
}
demo_exit() {
    local status=$?
    set +e
    save_logs
    (exit "$status")
    lab_cleanup
}
trap demo_exit EXIT

# The program reads its settings beside itself: a copy of the program folder whose
# Sistema.ncs points every server at the cloud simulator and, since the demo shows the
# installer's whole work, starts in full (technician) mode.
cp -a "$build/program" "$work/program"
sed -i -E "/^\[SERVERS\]/,/^\[/ s#^([a-z_]+)=.*#\1=$server#" "$work/program/Sistema.ncs"
sed -i -E "/^\[SIST\]/,/^\[/ s#^system_type=.*#system_type=1#" "$work/program/Sistema.ncs"

# The new central answers from an address of its own on the LAN side.
"$netlab" run-lan ip addr add "${new_central##*,}/24" dev lan0
cloudsim=$build/tools/cloudsim/kivo-cloudsim
if [ -x "$cloudsim" ]; then
    lab_spawn "$work/cloudsim.log" "$cloudsim" --listen "$cloud_ip:8780" \
        --seed "$root/data/seed/demo.json" --log "$work/cloud-requests.jsonl"
    lab_wait_for "$work/cloudsim.log" 'listening on'
else
    echo "run: no cloud simulator built; the program will find no account service" >&2
fi
# After "REGISTER DEVICE" a central announces a keypad dimmer at address 12.
lab_spawn "$work/centrals.jsonl" "$build/tools/centralsim/kivo-centralsim" \
    --central "00-1A-2B-3C-4D-5E,Casa Principal,V1.54,10.87.60.10" \
    --central "00-1A-2B-3C-4D-6F,Casa de Praia,V2.01,10.87.60.11" \
    --central "$new_central" \
    --register 12,1,2
lab_wait_for "$work/centrals.jsonl" 'centrals ready'
# Two IP cameras at the lab's camera addresses; the second answers every search twice.
lab_spawn "$work/cameras.jsonl" "$build/tools/camerasim/kivo-camerasim" \
    --camera "00:12:41:A2:3C:01,Portao,10.87.60.30" \
    --camera "00:12:41:A2:3C:02,Garagem,10.87.60.31,admin,segredo" --twice 00:12:41:A2:3C:02
lab_wait_for "$work/cameras.jsonl" 'cameras ready'

if [ -n "${DISPLAY:-}" ]; then
    echo "run: starting the program in the virtual LAN (logs: $logs/ once it ends)"
    "$netlab" run-pc env QT_QPA_PLATFORM=xcb "$work/program/kivo-config"
    exit 0
fi

echo "run: no display; running the main job with kivoctl instead"
kivoctl=("$work/program/kivoctl" --program-dir "$work/program" --server "$server")
login=(--user "$user" --password "$password")

# Runs one kivoctl step on the PC side: its JSON in $work/NAME.json, its trace in
# $work/NAME.err; on failure the step's last trace lines are shown and the demo ends.
step() {
    local name=$1
    shift
    if ! "$netlab" run-pc "${kivoctl[@]}" "$@" </dev/null >"$work/$name.json" 2>"$work/$name.err"; then
        echo "run: $name failed:" >&2
        tail -n 5 "$work/$name.err" >&2
        echo "run: logs in $logs/" >&2
        exit 1
    fi
}

# The values of one string field of kivoctl's JSON, in order (kivoctl prints one field a
# line).
strings_of() {
    sed -n "s/^ *\"$1\": \"\(.*\)\",\{0,1\}\$/\1/p" "$2"
}

# The centrals listed under KEY (lcentrais of an account dump, centrals of an attach), as
# "MAC|name" lines.
centrals_of() {
    awk -v key="$1" '$0 == "  \"" key "\": [" { inside = 1; next }
         inside && /^  \]/ { exit }
         inside && /^      "mac": "/ { split($0, f, "\""); mac = f[4] }
         inside && /^      "nome": "/ { split($0, f, "\""); print mac "|" f[4] }' "$2"
}

# How many devices a central has in an account dump or an attach.
device_count() {
    awk -v mac="$2" '/^      "mac": "/ { split($0, f, "\""); here = f[4] == mac }
                     here && /^        \{$/ && depth == 1 { n++ }
                     here && /^      "ldispositivos": \[\]/ { depth = 0 }
                     here && /^      "ldispositivos": \[$/ { depth = 1 }
                     here && /^      \]/ { depth = 0 }
                     END { print n + 0 }' "$1"
}

if [ ! -x "$cloudsim" ]; then
    echo "run: discover the centrals"
    step discover discover --wait 2000
    cat "$work/discover.json"
else
    echo "run: log in as $user and download the account"
    step login account dump "${login[@]}" --centrals all
    centrals_of lcentrais "$work/login.json" >"$lists/account-before.txt"
    echo "run:   centrals in the account: $(wc -l <"$lists/account-before.txt")"

    echo "run: discover the centrals on the LAN"
    step discover discover --wait 2000
    paste -d'|' <(strings_of mac "$work/discover.json") <(strings_of name "$work/discover.json") \
        <(strings_of version "$work/discover.json") <(strings_of ip "$work/discover.json") \
        >"$lists/found.txt"
    echo "run:   centrals that answered: $(wc -l <"$lists/found.txt")"

    echo "run: attach the centrals to the account (new ones get their default devices)"
    step attach centrals attach "${login[@]}" --wait 2000
    : >"$lists/attached.txt"
    for mac in $(strings_of mac "$work/attach.json"); do
        grep -qi "^$mac|" "$lists/account-before.txt" || echo "$mac" >>"$lists/attached.txt"
    done
    echo "run:   centrals attached: $(wc -l <"$lists/attached.txt")"

    : >"$lists/registered.txt"
    while read -r mac; do
        echo "run: register the device that announces itself at $mac"
        step "register-$mac" devices register "${login[@]}" --central "$mac"
        paste -d'|' <(strings_of nome "$work/register-$mac.json" | head -n 1) \
            <(sed -n 's/^      "mac": \([0-9]*\),$/\1/p' "$work/register-$mac.json" | head -n 1) \
            <(grep -c '"canal":' "$work/register-$mac.json" || true) |
            sed "s/^/$mac|/" >>"$lists/registered.txt"
    done <"$lists/attached.txt"

    echo "run: search the LAN for IP cameras and add them to Casa Principal"
    step cameras cameras add "${login[@]}" --central 00-1A-2B-3C-4D-5E --wait 2000
    sed -n '/^  "added": \[/,/^  \]/p' "$work/cameras.json" | grep -o '"URL": "[^"]*"' |
        cut -d'"' -f4 >"$lists/cameras.txt" || true
    echo "run:   cameras added: $(wc -l <"$lists/cameras.txt")"

    echo "run: check the upload: download the account again"
    step uploaded account dump "${login[@]}" --centrals all

    : >"$lists/written.txt"
    while IFS='|' read -r mac name version ip; do
        echo "run: write the configuration of $mac ($name, $ip); this takes about 40 s"
        step "config-$mac" config send "${login[@]}" --central "$mac" --ip "$ip"
        echo "$mac|$name|$ip|$(grep -c '"transport":' "$work/config-$mac.json")" \
            >>"$lists/written.txt"
    done <"$lists/found.txt"

    {
        echo "Summary of the demo run"
        echo
        echo "Centrals found on the LAN: $(wc -l <"$lists/found.txt")"
        while IFS='|' read -r mac name version ip; do
            echo "  $mac  $name, firmware $version, at $ip"
        done <"$lists/found.txt"
        echo "Centrals attached to account $user: $(wc -l <"$lists/attached.txt")"
        while read -r mac; do
            name=$(centrals_of centrals "$work/attach.json" | sed -n "s/^$mac|//p")
            echo "  $mac  named \"$name\" in the account," \
                "with $(device_count "$work/attach.json" "$mac") default devices"
        done <"$lists/attached.txt"
        echo "Devices registered: $(wc -l <"$lists/registered.txt")"
        while IFS='|' read -r mac name address loads; do
            echo "  $name at address $address of $mac, $loads loads"
        done <"$lists/registered.txt"
        echo "Cameras added to Casa Principal: $(wc -l <"$lists/cameras.txt")"
        while read -r url; do
            echo "  stream $url"
        done <"$lists/cameras.txt"
        echo "Uploaded to the cloud (requests by kind):"
        { grep -o '"operation":"sync_[a-z_]*"' "$work/cloud-requests.jsonl" || true; } |
            cut -d'"' -f4 | sort | uniq -c | while read -r count operation; do
            echo "  $operation: $count"
        done
        echo "  the account downloaded again holds:"
        centrals_of lcentrais "$work/uploaded.json" | while IFS='|' read -r mac name; do
            echo "    $mac  $name, $(device_count "$work/uploaded.json" "$mac") devices"
        done
        echo "Configurations written:"
        while IFS='|' read -r mac name ip count; do
            saved="the central got the save to flash"
            grep -q "\"central\":\"$name\".*\"text\":\"SAVECONFIG2FLASH\"" \
                "$work/centrals.jsonl" || saved="the save to flash did not reach it"
            echo "  $mac  $name at $ip: $count commands, $saved"
        done <"$lists/written.txt"
        echo "Logs: $logs/ (cloud-requests.jsonl: every request to the cloud;"
        echo "  centrals.jsonl: everything the centrals received; cameras.jsonl: every camera"
        echo "  packet; STEP.json and STEP.err: each kivoctl step's result and trace)"
    } | tee "$work/summary.txt" | sed 's/^/run: /'
fi

# A picture of the desktop program's first window, drawn offscreen in the same LAN.
shot="$build/screenshots/first-window.png"
mkdir -p "$(dirname "$shot")"
"$netlab" run-pc env QT_QPA_PLATFORM=offscreen KIVO_SCREENSHOT="$shot" "$work/program/kivo-config" &&
    echo "run: screenshot of the program's first window: $shot"
