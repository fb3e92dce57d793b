#!/usr/bin/env bash
# Installs the Debian 12 packages a job needs (as root, or with sudo), and nothing more:
#
#   bash tools/install_deps.sh play   building and running the game (tools/play.sh)
#   bash tools/install_deps.sh test   that, and what the tests use: the test and benchmark
#                                     libraries, a virtual X server and xdotool for the window
#                                     checks, clang and its sanitizer runtime (tools/run_tests.sh)
#
# Without an argument: test, everything (as callers that name no profile, tools/bench.sh among
# them, have always had).
set -euo pipefail
profile="${1:-test}"
play=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev
)
test=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool
  librsvg2-bin
  clang-14 libclang-rt-14-dev clang-format
)
case "$profile" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
