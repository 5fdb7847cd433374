#!/usr/bin/env bash
# The wall program end to end: two recorder simulators on free loopback
# ports, a site file holding both, vordel-wall --smoke on the offscreen
# platform until both cells show live video, then what it remembered.
# Usage: wall-smoke.sh BIN_DIR SCREENSHOT.png
set -euo pipefail
bin=$1
shot=$2
work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/dvrsim-start.sh"
first=""
cleanup() {
  stop_dvrsim
  if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/a" "$work/b"
start_dvrsim "$bin/dvrsim" "$work/a" 0 || exit 1
first=$sim
first_port=$port
start_dvrsim "$bin/dvrsim" "$work/b" 0 || exit 1
second_port=$port

sites="$work/config/H264Site.ini"
"$(dirname "$0")/../../scripts/write-first-site.sh" "$sites" "$first_port"
# A second site, and the count that says so.
sed -i 's/^NUMBER=2/NUMBER=3/' "$sites"
printf '\r\n[DVR2]\r\nTYPE=0\r\nIP=127.0.0.1\r\nPORT=%s\r\nID=admin\r\nPWD=1234\r\nDDNS_MEMBER=\r\nDDNS_NAME=\r\nLOCATION=Second\t\r\n' \
  "$second_port" >>"$sites"

export QT_QPA_PLATFORM=offscreen
export VORDEL_WINDOWS_DIR="$work/windows"
export XDG_CACHE_HOME="$work/cache"
mkdir -p "$VORDEL_WINDOWS_DIR"
rm -f "$shot"
"$bin/vordel-wall" --sites "$sites" --layout 2x2 2 1 --smoke "$shot" --smoke-timeout 30
test -s "$shot"

remembered="$VORDEL_WINDOWS_DIR/VordelWall.ini"
grep -q "^LAYOUT=2x2" "$remembered"
grep -q "^PORT1=$second_port" "$remembered"
grep -q "^PORT2=$first_port" "$remembered"
if grep -q "1234" "$remembered"; then
  echo "the remembered wall holds a password" >&2
  exit 1
fi
test "$(stat -c %a "$remembered")" = 600
