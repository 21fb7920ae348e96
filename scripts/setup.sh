#!/usr/bin/env bash
# Installs the Debian packages a build needs (only those missing), then configures and builds one
# build tree: everything, or only the given targets. With --play only what building and running
# the programs needs; without it also what the tests, the fuzzers and the benchmarks need.
# Usage: scripts/setup.sh [--play] --packages                  (the packages only)
#        scripts/setup.sh [--play] [--targets "a b"] <build-dir> [extra cmake arguments...]
set -euo pipefail

# Building and running the programs.
play_packages=(g++ cmake ninja-build pkg-config
               libsdl2-dev libpng-dev zlib1g-dev libogg-dev libvorbis-dev libenet-dev libmpg123-dev)
# The tests, the fuzzers and the benchmarks besides.
test_packages=(clang libclang-rt-14-dev   # the sanitizer build, which also builds the fuzz targets
               libgtest-dev libgmock-dev libbenchmark-dev
               libmp3lame-dev             # MP3 files for the stream tests, the fuzzers' seeds and the benchmarks
               stress-ng                  # the busy machine of scripts/stress-test.sh
               libxmp-dev libopenmpt-dev) # the music benchmarks' peers
# Real MOD and XM files for the mixer benchmark (installed without the games they belong to).
corpus=(freedroid-data ceferino-data bomberclone-data njam-data tecnoballz-data)

play=0
if [ "${1:-}" = "--play" ]; then
  play=1
  shift
fi
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
updated=0
# install_missing [apt-get options...] -- packages...
install_missing() {
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$updated" -eq 0 ]; then
      $sudo_cmd apt-get update -qq
      updated=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${options[@]}" "${missing[@]}"
  fi
}
if [ "$play" -eq 1 ]; then
  install_missing --no-install-recommends -- "${play_packages[@]}"
else
  install_missing -- "${play_packages[@]}" "${test_packages[@]}"
  install_missing --no-install-recommends -- "${corpus[@]}"
fi
if [ "${1:-}" = "--packages" ]; then
  exit 0
fi

targets=()
if [ "${1:-}" = "--targets" ]; then
  read -r -a targets <<< "$2"
  shift 2
fi
build_dir=$1
shift
# Configured every time: the settings given win over those of an earlier run (a tree play.sh made
# without the tests gets them back for test.sh).
cmake -S . -B "$build_dir" -G Ninja "$@"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$build_dir" --parallel "$(nproc)"
fi
