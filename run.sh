#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the recorder
# simulator on loopback with the viewer host connected to it. Arguments are
# passed to the viewer host (for example --smoke FILE.png).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh install
scripts/setup.sh build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

bin=build/bin
port=${DVRSIM_PORT:-50000}
if [ ! -x "$bin/zazviewer" ]; then
  echo "Starting the recorder simulator on 127.0.0.1:$port (Ctrl+C to stop)."
  exec "$bin/dvrsim" --port "$port"
fi

state=$(mktemp -d)
"$bin/dvrsim" --port "$port" --state "$state" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$state"' EXIT
"$bin/zazviewer" --url 127.0.0.1 --port "$port" --user admin --password 1234 "$@"
