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
source "$(dirname "$0")/../../../scripts/dvrsim-start.sh"
cleanup() {
  stop_dvrsim
  rm -rf "$work"
}
trap cleanup EXIT

start_dvrsim "$bin/dvrsim" "$work" 0 || exit 1

export QT_QPA_PLATFORM=offscreen
export VORDEL_WINDOWS_DIR="$work/windows"
mkdir -p "$VORDEL_WINDOWS_DIR"
rm -f "$shot"
"$bin/zazviewer" --url 127.0.0.1 --port "$port" --user admin --password 1234 --smoke "$shot" --smoke-timeout 30 "$@"
test -s "$shot"
