#!/usr/bin/env bash
# Runs one libFuzzer target of the fuzz tree from the seeds it writes itself.
#   scripts/fuzz-run.sh BIN runs N                        N runs, fixed random seed (ctest)
#   scripts/fuzz-run.sh BIN seconds S CORPUS FINDINGS     S seconds over a kept corpus
# Prints one line: target, executions, findings, corpus size. Exits non-zero
# when the target found something (crash, leak, broken invariant, timeout);
# the input that shows it is kept in FINDINGS (runs: ./fuzz-findings/NAME).
set -euo pipefail

bin=$1 mode=$2 amount=$3
name=$(basename "$bin")
# The target's own files go here too (in memory where /dev/shm exists), and go with it.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
export TMPDIR="$scratch/tmp"

VORDEL_FUZZ_WRITE_SEEDS="$scratch/seeds" "$bin" >/dev/null
case "$mode" in
  runs)
    corpus="$scratch/corpus"
    findings="$scratch/findings"
    keep="$PWD/fuzz-findings/$name"
    limit=(-runs="$amount" -seed=1)
    ;;
  seconds)
    corpus=$4
    findings=$5
    keep=""
    limit=(-max_total_time="$amount")
    ;;
  *) echo "usage: $0 BIN runs N | BIN seconds S CORPUS FINDINGS" >&2; exit 2 ;;
esac
mkdir -p "$corpus" "$findings"
before=$(find "$findings" -maxdepth 1 -type f | wc -l)

status=0
"$bin" "${limit[@]}" -print_final_stats=1 -timeout=20 -rss_limit_mb=2560 \
  -artifact_prefix="$findings/" "$corpus" "$scratch/seeds" >"$scratch/log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/log" | tail -n 1)
found=$(( $(find "$findings" -maxdepth 1 -type f | wc -l) - before ))
printf '%-28s %12s executions %4d findings %6d corpus\n' "$name" "${executions:-?}" "$found" \
  "$(find "$corpus" -maxdepth 1 -type f | wc -l)"
if [ "$status" -ne 0 ]; then
  # What broke and where, without libFuzzer's own frames.
  grep -E 'fuzz invariant broken|ERROR: |runtime error|SUMMARY|#[0-9]+ .* \.\./' "$scratch/log" \
    | grep -v -E 'libFuzzer|fuzzer::|__sanitizer' | head -n 30 >&2 || tail -n 30 "$scratch/log" >&2
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$findings"/* "$keep"/ 2>/dev/null || true
    echo "input kept in $keep" >&2
  fi
fi
exit "$status"
