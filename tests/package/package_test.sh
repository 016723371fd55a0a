#!/usr/bin/env bash
# The Debian package, built by CPack from this build folder and unpacked into a fresh root
# (dpkg -x, nothing installed on the machine): its declared dependencies, the shipped
# desktop entry and metainfo, the installed kivoctl, and the installed desktop program
# drawing its first window offscreen inside a virtual LAN (it broadcasts at start).
#   package_test.sh BUILD_DIR NETLAB VERSION
set -euo pipefail
build=$1
netlab=$2
version=$3
[ "$(id -u)" -eq 0 ] || { echo "package_test: needs root for the virtual LAN; skipped"; exit 77; }

source "$(dirname "$netlab")/netlab-session.sh"
lab_up kivopk
work=$lab_work
fail() { echo "package_test: $*"; exit 1; }

(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$build/kivo-config_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

# Declared dependencies: every Qt or Firebird library the programs link, found through the
# packages that own them here, plus the plugins loaded at run time; nothing only the
# build needs.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version is not $version"
root="$work/root"
dpkg -x "$deb" "$root"
opt="$root/opt/kivo-config"
needed=(libqt6sql6-ibase libfbclient2 firebird3.0-server-core qt6-qpa-plugins libqt6webenginecore6-bin)
for program in "$opt/kivo-config" "$opt/kivoctl"; do
    # The libraries each program names itself, where the loader finds them.
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        lib=$(ldd "$program" | awk -v so="$soname" '$1 == so {print $3}')
        owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "/usr$lib" 2>/dev/null || true)
        owner=${owner%%:*}
        case $owner in libqt6*|libfbclient*|libstdc++*) needed+=("$owner") ;; esac
    done
done
names=$(sed 's/([^)]*)//g; s/,/\n/g; s/ //g' <<<"$depends")
for package in "${needed[@]}"; do
    grep -Fqx "$package" <<<"$names" || fail "Depends lacks $package"
done
grep -q rsvg <<<"$depends" && fail "Depends names librsvg, a build tool"

# The layout: the program folder, the PATH links, the menu entry and its icons.
for file in kivo-config kivoctl Sistema.ncs languages.ncs IRS.FDB kivo.png .installed; do
    [ -e "$opt/$file" ] || fail "the package lacks /opt/kivo-config/$file"
done
[ "$(readlink "$root/usr/bin/kivoctl")" = /opt/kivo-config/kivoctl ] || fail "no /usr/bin/kivoctl link"
[ "$(readlink "$root/usr/bin/kivo-config")" = /opt/kivo-config/kivo-config ] || fail "no /usr/bin/kivo-config link"
for size in 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/kivo-config.png"
    [ -f "$png" ] || fail "no ${size}px icon"
    [ "$(file -b "$png" | grep -o "$size x $size")" = "$size x $size" ] || fail "icon $png is not ${size}px"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/kivo-config.svg" ] || fail "no SVG icon"
[ -f "$root/usr/share/bash-completion/completions/kivoctl" ] || fail "no completion"
zcat "$root/usr/share/man/man1/kivoctl.1.gz" | grep -q '^\.TH KIVOCTL 1' || fail "no manual page"
# The Wireshark dissector where Wireshark's global Lua plugins are, and tshark takes it.
dissector="$root/usr/lib/x86_64-linux-gnu/wireshark/plugins/kivo.lua"
[ -f "$dissector" ] || fail "no Wireshark dissector in the global Lua plugin folder"
if command -v tshark >/dev/null; then
    # An empty capture filtered on one of its fields: refused unless the dissector loaded.
    printf '\xd4\xc3\xb2\xa1\x02\x00\x04\x00\0\0\0\0\0\0\0\0\xff\xff\0\0\x01\0\0\0' >"$work/empty.pcap"
    tshark -r "$work/empty.pcap" -X "lua_script:$dissector" -Y kivo.kind >"$work/tshark.err" 2>&1 \
        || { cat "$work/tshark.err"; fail "tshark does not load the dissector"; }
fi
desktop-file-validate "$root/usr/share/applications/io.kivo.KivoConfig.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.kivo.KivoConfig.metainfo.xml" \
    || fail "metainfo invalid"
grep -q "version=\"$version\"" "$root/usr/share/metainfo/io.kivo.KivoConfig.metainfo.xml" \
    || fail "metainfo lacks release $version"

# The installed programs run from the unpacked root; what they write for the user goes
# to its data folder, never into the program folder.
export XDG_DATA_HOME="$work/data" HOME="$work/home"
before=$(cd "$opt" && find . | sort)
out=$("$opt/kivoctl" version)
grep -q "\"v${version%.*} build ${version##*.}\"" <<<"$out" || fail "kivoctl version printed $out"
echo "kivoctl version: $out"
shot="$work/first-window.png"
"$netlab" run-pc env QT_QPA_PLATFORM=offscreen KIVO_SCREENSHOT="$shot" XDG_DATA_HOME="$XDG_DATA_HOME" \
    HOME="$HOME" "$opt/kivo-config" >"$work/program.log" 2>&1 || { cat "$work/program.log"; fail "kivo-config failed"; }
[ -s "$shot" ] || fail "no screenshot of the first window"
mkdir -p "$build/screenshots"
cp "$shot" "$build/screenshots/installed-first-window.png"
[ "$(cd "$opt" && find . | sort)" = "$before" ] || fail "the program wrote into /opt/kivo-config"
[ -f "$XDG_DATA_HOME/kivo-config/libuniir.so" ] || fail "the IR converter was not unpacked into the user's data folder"
echo "package_test: passed"
