#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test:
#   build-asan/  everything, the Qt user interface included, with AddressSanitizer and
#                UndefinedBehaviorSanitizer: unit, e2e and ui tests
#   build/       release build with the Qt user interface: ui and unit tests again, optimised
#   build-fuzz/  the fuzz targets (clang, sanitizers), each run a fixed number of times
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh install
scripts/setup.sh build build-asan -DCMAKE_BUILD_TYPE=Debug -DVORDEL_SANITIZE=ON \
  -DVORDEL_BUILD_UI=ON -DVORDEL_BUILD_BENCH=OFF
scripts/setup.sh build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
CC=clang CXX=clang++ BUILD_TARGET=fuzz scripts/setup.sh build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORDEL_BUILD_FUZZ=ON -DVORDEL_SANITIZE=ON -DVORDEL_BUILD_UI=OFF -DVORDEL_BUILD_BENCH=OFF

# A private sound server, so that the sound tests play and record real sound
# (they skip, saying why, where none can start).
sound_dir=$(mktemp -d)
trap 'scripts/sound-server.sh stop "$sound_dir"; rm -rf "$sound_dir"' EXIT
if sound_exports=$(scripts/sound-server.sh start "$sound_dir"); then
  eval "$sound_exports"
else
  echo "No sound server could start: the sound tests will skip." >&2
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" || status=1
ctest --test-dir build --output-on-failure -j "$(nproc)" -L 'ui|unit' || status=1
ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)" -L fuzz || status=1
exit $status
