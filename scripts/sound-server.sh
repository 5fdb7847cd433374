#!/usr/bin/env bash
# A private PulseAudio server for the sound tests, so that they play to and
# record from a real sound server without touching the machine's own:
#   vordel_out  null sink, the default output; its monitor is what a test records
#   vordel_mic  null sink that feeds the default input "vordel_microphone" (a plain
#               source over its monitor, since programs do not offer monitors as
#               microphones); a test plays a WAV into it
#   eval "$(scripts/sound-server.sh start DIR)"   starts it, prints the exports
#               (PULSE_SERVER, and VORDEL_TEST_MIC_SINK naming the sink to play into)
#   scripts/sound-server.sh stop DIR              stops the server started in DIR
# Start fails (exit 1, nothing printed on stdout) when no server can run here.
set -euo pipefail

command=${1:-}
dir=${2:-}
if [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

case "$command" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    socket="$dir/native"
    if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
      echo "sound server: pulseaudio or pactl missing" >&2
      exit 1
    fi
    # Its own runtime folder and home: nothing of a user's server is shared.
    XDG_RUNTIME_DIR="$dir" HOME="$dir" pulseaudio -n --daemonize=no --use-pid-file=no --system=no \
      --exit-idle-time=-1 --high-priority=no --realtime=no --log-target=file:"$dir/log" \
      --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
      --load="module-null-sink sink_name=vordel_out" \
      --load="module-null-sink sink_name=vordel_mic" \
      --load="module-remap-source source_name=vordel_microphone master=vordel_mic.monitor" \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 1 50); do
      if pactl -s "unix:$socket" info >/dev/null 2>&1; then
        pactl -s "unix:$socket" set-default-sink vordel_out
        pactl -s "unix:$socket" set-default-source vordel_microphone
        echo "export PULSE_SERVER=unix:$socket"
        echo "export VORDEL_TEST_MIC_SINK=vordel_mic"
        exit 0
      fi
      if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
        break
      fi
      sleep 0.1
    done
    echo "sound server: PulseAudio did not start (see $dir/log)" >&2
    "$0" stop "$dir"
    exit 1
    ;;
  stop)
    if [ -f "$dir/pid" ]; then
      pid=$(cat "$dir/pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      rm -f "$dir/pid"
    fi
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
