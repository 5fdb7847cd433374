#!/usr/bin/env bash
# The video wall against separate viewers: CPU and resident memory of one
# vordel-wall with four cells against four zazviewer processes, each side
# watching the same four recorder simulators (16 cameras at 30 frames per
# second each), measured in turn in the same run.
#   bench/wall/wall_vs_viewers.sh [BIN_DIR] [ROUNDS] [SECONDS]
# BIN_DIR defaults to build/bin; ROUNDS (default 3) alternates wall and
# viewers; each side is measured over SECONDS (default 10) once all four
# sessions are up and a settling time has passed. Prints per round and the
# medians: CPU (seconds of CPU per second), RSS and PSS summed over the
# client processes, and the ratios wall / viewers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/bin}
rounds=${2:-3}
seconds=${3:-10}
settle=5
work=$(mktemp -d)
source "$here/../../scripts/dvrsim-start.sh"

sims=()
clients=()
stop_clients() {
  for pid in "${clients[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${clients[@]}"; do wait "$pid" 2>/dev/null || true; done
  clients=()
}
cleanup() {
  stop_clients
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

ports=()
for i in 1 2 3 4; do
  mkdir -p "$work/sim$i"
  start_dvrsim "$bin/dvrsim" "$work/sim$i" 0 || exit 1
  sims+=("$sim")
  ports+=("$port")
done
sim=""  # the simulators are stopped by this script's own cleanup

sites="$work/H264Site.ini"
{
  printf '[SETUP_INFO]\r\nNUMBER=5\r\n'
  for i in 0 1 2 3; do
    printf '\r\n[DVR%d]\r\nTYPE=0\r\nIP=127.0.0.1\r\nPORT=%s\r\nID=admin\r\nPWD=1234\r\nDDNS_MEMBER=\r\nDDNS_NAME=\r\nLOCATION=Recorder %d\t\r\n' \
      $((i + 1)) "${ports[$i]}" $((i + 1))
  done
} >"$sites"
chmod 600 "$sites"

export QT_QPA_PLATFORM=offscreen
export VORDEL_WINDOWS_DIR="$work/windows"
export XDG_CACHE_HOME="$work/cache"
mkdir -p "$VORDEL_WINDOWS_DIR"
ticks=$(getconf CLK_TCK)

# Sessions established to the four simulators (one per recorder expected).
sessions() {
  local count=0
  for p in "${ports[@]}"; do
    if ss -Htn state established "( sport = :$p )" | grep -q .; then count=$((count + 1)); fi
  done
  echo "$count"
}
cpu_ticks() {  # utime + stime of the client processes
  local total=0
  for pid in "${clients[@]}"; do
    read -r -a f <"/proc/$pid/stat"
    total=$((total + f[13] + f[14]))
  done
  echo "$total"
}
memory_kb() {  # "RSS PSS", summed over the client processes
  local rss=0 pss=0
  for pid in "${clients[@]}"; do
    rss=$((rss + $(awk '/^Rss:/{print $2}' "/proc/$pid/smaps_rollup")))
    pss=$((pss + $(awk '/^Pss:/{print $2}' "/proc/$pid/smaps_rollup")))
  done
  echo "$rss $pss"
}

# Measures the running clients into $work/measured: "CPU_PER_SECOND RSS_MB PSS_MB".
measure() {
  for _ in $(seq 1 300); do
    [ "$(sessions)" = 4 ] && break
    sleep 0.1
  done
  [ "$(sessions)" = 4 ] || { echo "the clients did not reach all four recorders" >&2; exit 1; }
  sleep "$settle"
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  [ "$(sessions)" = 4 ] || { echo "a session ended while measuring" >&2; exit 1; }
  read -r rss pss <<<"$(memory_kb)"
  awk -v c=$((after - before)) -v t="$ticks" -v s="$seconds" -v r="$rss" -v p="$pss" \
    'BEGIN { printf "%.3f %.1f %.1f\n", c / t / s, r / 1024, p / 1024 }' >"$work/measured"
}

run_wall() {
  "$bin/vordel-wall" --sites "$sites" --layout 2x2 >"$work/wall.out" 2>&1 &
  clients=($!)
  measure
  stop_clients
}
run_viewers() {
  for p in "${ports[@]}"; do
    "$bin/zazviewer" --url 127.0.0.1 --port "$p" --user admin --password 1234 --connect >>"$work/viewers.out" 2>&1 &
    clients+=($!)
  done
  measure
  stop_clients
}

echo "4 recorders x 16 cameras at 30 fps; $rounds rounds of ${seconds}s each side; $(nproc) cores"
printf '%-6s %-8s %10s %10s %10s\n' round side cpu/s rss_MB pss_MB
results="$work/results"
for round in $(seq 1 "$rounds"); do
  run_wall
  read -r wc wr wp <"$work/measured"
  printf '%-6s %-8s %10s %10s %10s\n' "$round" wall "$wc" "$wr" "$wp"
  run_viewers
  read -r vc vr vp <"$work/measured"
  printf '%-6s %-8s %10s %10s %10s\n' "$round" viewers "$vc" "$vr" "$vp"
  echo "$wc $wr $wp $vc $vr $vp" >>"$results"
done
awk '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { n++; wc[n] = $1; wr[n] = $2; wp[n] = $3; vc[n] = $4; vr[n] = $5; vp[n] = $6
    rc[n] = $4 > 0 ? $1 / $4 : 0; rr[n] = $2 / $5; rp[n] = $3 / $6 }
  END {
    printf "median wall:    cpu %.3f/s, RSS %.1f MB, PSS %.1f MB\n", median(wc, n), median(wr, n), median(wp, n)
    printf "median viewers: cpu %.3f/s, RSS %.1f MB, PSS %.1f MB\n", median(vc, n), median(vr, n), median(vp, n)
    printf "ratio wall/viewers (median of the rounds): cpu %.2f, RSS %.2f, PSS %.2f\n", median(rc, n), median(rr, n), median(rp, n)
  }' "$results"
