#!/usr/bin/env bash
# The web build in headless Chromium, from a fresh machine too: installs what is missing
# (Debian's emscripten and chromium, the test's npm package), builds the site
# (tools/web/build.sh) and runs tests/web, which serves copies of it with tools/web/serve.js
# on free ports of 127.0.0.1. Screenshots: tests/web/screenshots/.
# Usage: tools/web/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${ZOO_WEB_OUT:-$root/build-web}
started=$(date +%s)

bash "$root/tools/web/install_deps.sh" --test
ZOO_WEB_OUT="$out" bash "$root/tools/web/build.sh"
built=$(date +%s)

cd "$root/tests/web"
npm ls playwright-core >/dev/null 2>&1 || npm install --no-audit --no-fund --loglevel=error

status=0
ZOO_WEB_OUT="$out" CHROMIUM="$(command -v chromium)" npm test --silent || status=$?
echo "test: build $((built - started)) s, browser test $(($(date +%s) - built)) s; screenshots in tests/web/screenshots/"
exit "$status"
