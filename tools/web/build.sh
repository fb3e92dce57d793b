#!/usr/bin/env bash
# Builds the game for the browser in build-web/ (ZOO_WEB_OUT overrides it): the page, the game
# (sevenday-zoo.js, .wasm and the packed assets, .data), the music, the service worker, the
# manifest and icons, and compressed copies of them (docs/web.md lists them), from a fresh
# machine too: it installs Debian's emscripten when missing and builds the cached libraries
# (tools/web/build_libs.sh) when they are not there yet. The CMake tree is build-web/obj.
# ZOO_WEB_JOBS: parallel compile jobs (default: the number of cores). ZOO_WEB_PROFILING=ON keeps
# the functions' names in the wasm for the browser's profiler (use another ZOO_WEB_OUT).
# Usage: tools/web/build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${ZOO_WEB_OUT:-$root/build-web}
jobs=${ZOO_WEB_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's optimiser needs Debian's acorn
export EMCC_SKIP_SANITY_CHECK=1
started=$(date +%s)

bash "$root/tools/web/install_deps.sh"
prefix=$(bash "$root/tools/web/build_libs.sh" | tail -1)
[ -f "$prefix/.complete" ] || { echo "build: no web libraries" >&2; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
# A tree configured against another prefix (the libraries were rebuilt with other flags) would
# keep finding the old libraries through its cache: it starts afresh.
if [ -f "$out/obj/CMakeCache.txt" ] && ! grep -q "^SDL2_DIR:PATH=$prefix/" "$out/obj/CMakeCache.txt"; then
  echo "build: the libraries changed; configuring afresh" >&2
  rm -rf "$out/obj"
fi
emcmake cmake -S "$root/web" -B "$out/obj" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DZOO_WEB_OUT="$out" -DZOO_WEB_PROFILING="${ZOO_WEB_PROFILING:-OFF}" >"$out/configure.log" 2>&1 ||
  { tail -40 "$out/configure.log" >&2; exit 1; }
cmake --build "$out/obj" -j"$jobs"

for f in index.html sw.js manifest.webmanifest bgm5.mp3 sevenday-zoo.js sevenday-zoo.wasm sevenday-zoo.data; do
  [ -s "$out/$f" ] || { echo "build: $out/$f is missing" >&2; exit 1; }
done
echo "build: the site is in $out after $(($(date +%s) - started)) s"
echo "build: serve it with tools/web/serve.sh"
