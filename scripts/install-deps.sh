#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the product.
# Idempotent and quiet on success: does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6sql6-sqlite
  qt6-svg-dev libqt6svg6 qt6-webengine-dev qt6-webengine-dev-tools
  firebird3.0-server-core firebird3.0-utils libfbclient2
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  iproute2 xvfb xauth librsvg2-bin fonts-dejavu-core
  dpkg-dev desktop-file-utils appstream file poppler-utils
  tshark
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]}); run as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
