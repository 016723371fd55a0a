#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
cmake -S . -B "$dir" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" "$@" >/dev/null
cmake --build "$dir" -- -j"$(nproc)" >"$dir/build.log" 2>&1 || { grep -E 'error|Error|FAILED' -A3 "$dir/build.log" | head -80 >&2; echo "build of $dir failed (full log: $dir/build.log)" >&2; exit 1; }
