#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOO_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target sevenday-zoo
exec ./build/sevenday-zoo "$@"
