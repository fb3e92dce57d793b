#!/usr/bin/env bash
# Installs what the game needs, builds it with warnings as errors and the address and
# undefined-behaviour sanitizers, and runs the whole test suite. Fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh test
build=build-tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZOO_WERROR=ON -DZOO_SANITIZE=ON -DZOO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
# The real program, headless: it must start, play a little and draw a screenshot.
smoke=$(mktemp -d)
trap 'rm -rf "$smoke"' EXIT
"$build/sevenday-zoo" --headless --clock-start 1700000000000 --seconds 3 --save-dir "$smoke/save" \
  --dump "$smoke/dump.json" --screenshot "$smoke/shot.png"
test -s "$smoke/dump.json" && test -s "$smoke/shot.png"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The real window under Xvfb: a drag between pages, the game's own screenshots, the save on close.
# (The leak checker stays off here: the X and GL client libraries keep memory until exit.)
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 800x1100x24" bash tools/window_check.sh "$build" "$smoke/window"
# The save file's loader under libFuzzer: every seed of the corpus, then a short bounded run.
bash tools/reliability/fuzz.sh replay
bash tools/reliability/fuzz.sh 20
