#!/usr/bin/env bash
# The demo: a virtual LAN (tools/netlab) with the cloud simulator and two simulated
# centrals on the LAN side, and the desktop program on the PC side with a Sistema.ncs that
# points at the cloud simulator. Without a display, kivoctl does the main job instead: log
# in, discover the centrals, print the result. Everything is removed on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KIVO_BUILD_DIR:-$root/build}
netlab=$root/tools/netlab
cloud_ip=10.87.60.20
server="http://$cloud_ip:8780/"

source "$root/tools/netlab-session.sh"
lab_up kivodemo
work=$lab_work

# The program reads its settings beside itself: a copy of the program folder whose
# Sistema.ncs points every server at the cloud simulator.
cp -a "$build/program" "$work/program"
sed -i -E "/^\[SERVERS\]/,/^\[/ s#^([a-z_]+)=.*#\1=$server#" "$work/program/Sistema.ncs"

cloudsim=$build/tools/cloudsim/kivo-cloudsim
if [ -x "$cloudsim" ]; then
    lab_spawn "$work/cloudsim.log" "$cloudsim" --listen "$cloud_ip:8780" \
        --seed "$root/data/seed/demo.json"
else
    echo "run: no cloud simulator built; the program will find no account service" >&2
fi
lab_spawn "$work/centralsim.log" "$build/tools/centralsim/kivo-centralsim" \
    --central "00-1A-2B-3C-4D-5E,Casa Principal,V1.54,10.87.60.10" \
    --central "00-1A-2B-3C-4D-6F,Casa de Praia,V2.01,10.87.60.11" \
    --register 12,3,2
sleep 1

if [ -n "${DISPLAY:-}" ]; then
    echo "run: starting the program in the virtual LAN (centrals log: $work/centralsim.log)"
    "$netlab" run-pc env QT_QPA_PLATFORM=xcb "$work/program/kivo-config"
    exit 0
fi

echo "run: no display; running the main job with kivoctl instead"
kivoctl=("$work/program/kivoctl" --program-dir "$work/program" --server "$server")
if [ -x "$cloudsim" ]; then
    echo "run: log in as demo, discover the centrals and attach them to the account"
    "$netlab" run-pc "${kivoctl[@]}" centrals attach --user demo --password demo1234 --wait 2000
else
    echo "run: discover the centrals"
    "$netlab" run-pc "${kivoctl[@]}" discover --wait 2000
fi

# A picture of the desktop program's first window, drawn offscreen in the same LAN.
shot="$build/screenshots/first-window.png"
mkdir -p "$(dirname "$shot")"
"$netlab" run-pc env QT_QPA_PLATFORM=offscreen KIVO_SCREENSHOT="$shot" "$work/program/kivo-config" &&
    echo "run: screenshot of the program's first window: $shot"
