#!/usr/bin/env bash
# Installs the Debian 12 packages the web build needs (as root, or with sudo): Debian's
# emscripten (with its node-acorn), CMake, and dpkg-dev for `apt-get source`. With --test,
# also Chromium and npm for the browser test.
# Usage: tools/web/install_deps.sh [--test]
set -euo pipefail
packages=(emscripten node-acorn cmake make dpkg-dev python3)
if [ "${1:-}" = "--test" ]; then
  packages+=(chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install_deps: installing ${missing[*]}" >&2
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
