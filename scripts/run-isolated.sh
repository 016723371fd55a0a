#!/usr/bin/env bash
# Starts the program inside a fresh network namespace that has only loopback, so
# that nothing it sends can leave this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
shot="$PWD/build/screenshots/first-window.png"
platform=offscreen
[ -n "${DISPLAY:-}" ] && platform=xcb
export QT_QPA_PLATFORM="$platform" KIVO_SCREENSHOT="$shot"
unshare --net bash -c 'ip link set lo up && exec build/program/kivo-config'
echo "screenshot: $shot"
