#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the recorder
# simulator on loopback and the launcher, whose site list (in a fresh
# configuration folder) holds the simulator as its first site with the
# simulator's default administrator (admin / 1234).
#   ./run.sh                              press "ZAZ Client" and CONNECT: live video;
#                                         "Remote Setup": the recorder's configuration
#   ./run.sh --smoke FILE.png [--smoke-timeout SEC]
#                                         offscreen: open the viewer for the first site,
#                                         wait for live video, save a screenshot of the
#                                         launcher with the viewer, then open the remote
#                                         setup tool and wait for its menu (skipped, and
#                                         said so, while that tool is not installed);
#                                         exit 0, or non-zero with the reason
# Other arguments go to the launcher (see build/bin/tavik --help).
# DVRSIM_PORT picks the simulator's port (default 50000; the smoke run takes a free one).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh install
scripts/setup.sh build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

bin=build/bin
smoke=0
for arg in "$@"; do
  if [ "$arg" = "--smoke" ]; then smoke=1; fi
done

if [ ! -x "$bin/tavik" ]; then
  echo "The launcher was not built (no Qt user interface?)." >&2
  echo "Starting the recorder simulator on 127.0.0.1:${DVRSIM_PORT:-50000} (Ctrl+C to stop)."
  exec "$bin/dvrsim" --port "${DVRSIM_PORT:-50000}"
fi

work=$(mktemp -d)
source scripts/dvrsim-start.sh
cleanup() {
  stop_dvrsim
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh configuration folder: the operator's own site list stays untouched.
export VORDEL_CONFIG_DIR="$work/config"
if [ "$smoke" = 1 ]; then
  port=${DVRSIM_PORT:-0}
  # The smoke run keeps its own settings and lock, not the operator's.
  export QT_QPA_PLATFORM=offscreen
  export VORDEL_WINDOWS_DIR="$work/windows"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$VORDEL_WINDOWS_DIR"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
else
  port=${DVRSIM_PORT:-50000}
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: run ./run.sh --smoke FILE.png for the offscreen check." >&2
    exit 1
  fi
fi

if ! start_dvrsim "$bin/dvrsim" "$work" "$port"; then
  echo "The recorder simulator did not start." >&2
  exit 1
fi
head -n 1 "$work/dvrsim.out"
scripts/write-first-site.sh "$VORDEL_CONFIG_DIR/H264Site.ini" "$port"

status=0
"$bin/tavik" "$@" || status=$?
exit "$status"
