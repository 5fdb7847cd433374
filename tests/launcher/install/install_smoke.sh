#!/usr/bin/env bash
# Installs the suite into a temporary prefix and runs the launcher's smoke (then the wall's)
# from there, with nothing of the build tree in its environment: the
# installed recorder simulator, the installed launcher finding its skin and
# control libraries beside itself, and the site list in the user's settings
# folder (an installed copy has no writable CONFIG beside the program).
#   install_smoke.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
source "$source/scripts/dvrsim-start.sh"
cleanup() {
  stop_dvrsim
  rm -rf "$work"
}
trap cleanup EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "install smoke: $*" >&2; exit 1; }
for file in bin/tavik bin/zazviewer bin/vordel-wall bin/dvrsim lib/vordel/libVordelZAZClient.so lib/vordel/libSkinManagerTAVIK.so \
            lib/vordel/libVordel_RemoteSetup.so lib/vordel/libSkinPackSetup.so \
            lib/vordel/ResQM.dll share/applications/tavik.desktop share/icons/hicolor/scalable/apps/tavik.svg; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
grep -q "^Exec=$prefix/bin/tavik\$" "$prefix/share/applications/tavik.desktop" \
  || fail "the desktop entry does not start $prefix/bin/tavik"
# No installed program or library may look for its libraries in the build tree.
for elf in "$prefix"/lib/vordel/*; do
  if readelf -d "$elf" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -q "$build"; then
    fail "$elf still searches the build tree"
  fi
done

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
clean_env=(env -i "PATH=/usr/bin:/bin" "HOME=$home" "XDG_RUNTIME_DIR=$work/runtime" "QT_QPA_PLATFORM=offscreen"
           "ASAN_OPTIONS=${ASAN_OPTIONS:-}")

start_dvrsim "$prefix/bin/dvrsim" "$work" 0 "${clean_env[@]}" || fail "the installed simulator did not start"

"$source/scripts/write-first-site.sh" "$home/.config/vordel/CONFIG/H264Site.ini" "$port"
"${clean_env[@]}" "$prefix/bin/tavik" --smoke "$work/launcher.png" --smoke-timeout 30
[ -s "$work/launcher.png" ] || fail "no screenshot was saved"
[ -s "$work/launcher-setup.png" ] || fail "no screenshot of the remote setup tool was saved"
# The installed wall finds the launcher's site list and the viewer control by itself.
"${clean_env[@]}" "$prefix/bin/vordel-wall" --smoke "$work/wall.png" --smoke-timeout 30
[ -s "$work/wall.png" ] || fail "no screenshot of the wall was saved"
echo "install smoke: passed ($prefix)"
