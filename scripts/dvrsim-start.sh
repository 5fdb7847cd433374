# Sourced by the scripts that need a recorder simulator:
#   start_dvrsim PROGRAM WORK_DIR PORT [COMMAND...]
# starts PROGRAM --port PORT --state WORK_DIR/state in the background (run
# through COMMAND, such as "env -i ...", when given), sets `sim` to its
# process id and `port` to the port it listens on (PORT 0 takes a free one).
# Returns 1, with the simulator's output on stderr, when it does not start.
# stop_dvrsim stops it (for the caller's exit trap).
sim=""
start_dvrsim() {
  local program=$1 work=$2 wanted=$3
  shift 3
  "$@" "$program" --port "$wanted" --state "$work/state" >"$work/dvrsim.out" 2>&1 &
  sim=$!
  port=""
  for _ in $(seq 1 100); do
    port=$(awk '/^port /{print $2; exit}' "$work/dvrsim.out")
    [ -n "$port" ] && return 0
    if ! kill -0 "$sim" 2>/dev/null; then
      cat "$work/dvrsim.out" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "The recorder simulator did not say its port." >&2
  return 1
}

stop_dvrsim() {
  if [ -n "$sim" ]; then
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
}
