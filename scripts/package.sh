#!/usr/bin/env bash
# Builds the Debian package from the normal build folder:
#   scripts/package.sh [BUILD_DIR]  ->  BUILD_DIR/kivo-config_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/build.sh "$dir"
(cd "$dir" && cpack -G DEB) >"$dir/package.log" 2>&1 || {
  tail -40 "$dir/package.log" >&2
  exit 1
}
ls "$dir"/kivo-config_*_amd64.deb
