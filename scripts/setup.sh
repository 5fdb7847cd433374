#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the suite needs
# (only when one is missing), then configures and builds one build tree.
#   scripts/setup.sh install
#   scripts/setup.sh build DIR [cmake options...]   (BUILD_TARGET=T builds only target T)
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-multimedia-dev libgl-dev fonts-dejavu-core
  libavcodec-dev libavutil-dev libswscale-dev libavformat-dev libx264-dev
  tzdata nlohmann-json3-dev libcli11-dev
  clang libclang-rt-dev
  pulseaudio pulseaudio-utils
)

install_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

build_tree() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}

cd "$(dirname "$0")/.."
case "${1:-}" in
  install) install_packages ;;
  build) shift; build_tree "$@" ;;
  *) echo "usage: $0 install | build DIR [cmake options]" >&2; exit 2 ;;
esac
