#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the recorder
# simulator on loopback with the viewer host opened against it, logged in as
# the simulator's default administrator (admin / 1234).
#   ./run.sh                              press CONNECT in the viewer: live video
#   ./run.sh --smoke FILE.png [--smoke-timeout SEC]
#                                         offscreen: connect, wait for live video,
#                                         save a screenshot of the window, exit 0
#                                         (non-zero with the reason otherwise)
#   ./run.sh --setup [--smoke FILE.png]   the same with the remote setup tool
#                                         (the smoke run waits for its menu pages)
# Other arguments go to the viewer host (see build/bin/zazviewer --help).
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

if [ ! -x "$bin/zazviewer" ]; then
  echo "The viewer host was not built (no Qt user interface?)." >&2
  echo "Starting the recorder simulator on 127.0.0.1:${DVRSIM_PORT:-50000} (Ctrl+C to stop)."
  exec "$bin/dvrsim" --port "${DVRSIM_PORT:-50000}"
fi

work=$(mktemp -d)
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$smoke" = 1 ]; then
  port=${DVRSIM_PORT:-0}
  # The smoke run keeps its own settings file, not the operator's.
  export QT_QPA_PLATFORM=offscreen
  export VORDEL_WINDOWS_DIR="$work/windows"
  mkdir -p "$VORDEL_WINDOWS_DIR"
else
  port=${DVRSIM_PORT:-50000}
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: run ./run.sh --smoke FILE.png for the offscreen check." >&2
    exit 1
  fi
fi

"$bin/dvrsim" --port "$port" --state "$work/state" >"$work/dvrsim.out" 2>&1 &
sim=$!
port=""
for _ in $(seq 1 100); do
  port=$(awk '/^port /{print $2; exit}' "$work/dvrsim.out")
  [ -n "$port" ] && break
  if ! kill -0 "$sim" 2>/dev/null; then
    cat "$work/dvrsim.out" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "The recorder simulator did not start." >&2
  exit 1
fi
head -n 1 "$work/dvrsim.out"

status=0
"$bin/zazviewer" --url 127.0.0.1 --port "$port" --user admin --password 1234 "$@" || status=$?
exit "$status"
