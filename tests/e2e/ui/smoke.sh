#!/usr/bin/env bash
# The main job's smoke path: the recorder simulator on a free loopback port,
# the viewer host against it on the offscreen platform, a screenshot once
# live video shows (or, with --setup, once the setup window shows the
# recorder's menu pages). Usage: smoke.sh BIN_DIR SCREENSHOT.png [HOST OPTIONS...]
set -euo pipefail
bin=$1
shot=$2
shift 2
work=$(mktemp -d)
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/dvrsim" --port 0 --state "$work/state" >"$work/dvrsim.out" 2>&1 &
sim=$!
port=""
for _ in $(seq 1 100); do
  port=$(awk '/^port /{print $2; exit}' "$work/dvrsim.out")
  [ -n "$port" ] && break
  kill -0 "$sim" 2>/dev/null || { cat "$work/dvrsim.out" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "dvrsim did not report its port" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
export VORDEL_WINDOWS_DIR="$work/windows"
mkdir -p "$VORDEL_WINDOWS_DIR"
rm -f "$shot"
"$bin/zazviewer" --url 127.0.0.1 --port "$port" --user admin --password 1234 --smoke "$shot" --smoke-timeout 30 "$@"
test -s "$shot"
