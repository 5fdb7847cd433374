#!/usr/bin/env bash
# Builds the fuzz tree (build-fuzz/, clang with ASan and UBSan) and runs every
# fuzz target for SECONDS seconds each (default 60), one after the other.
# Each keeps its corpus in build-fuzz/fuzz-corpus/NAME (grown from the seeds
# the target writes itself) and what it finds in build-fuzz/fuzz-findings/NAME.
#   scripts/fuzz.sh [SECONDS]
# Prints executions and findings per target; exits non-zero when any found something.
# Replay a finding: build-fuzz/bin/NAME build-fuzz/fuzz-findings/NAME/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
scripts/setup.sh install
CC=clang CXX=clang++ BUILD_TARGET=fuzz scripts/setup.sh build build-fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDEL_BUILD_FUZZ=ON -DVORDEL_SANITIZE=ON \
  -DVORDEL_BUILD_UI=OFF -DVORDEL_BUILD_BENCH=OFF

status=0
while read -r name binary; do
  scripts/fuzz-run.sh "$binary" seconds "$seconds" \
    "build-fuzz/fuzz-corpus/$name" "build-fuzz/fuzz-findings/$name" || status=1
done < build-fuzz/fuzz-targets.txt
exit $status
