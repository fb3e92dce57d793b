#!/usr/bin/env bash
# The web build in headless Chromium, from a fresh machine too: installs what is missing
# (Debian's emscripten and chromium, the test's npm package), builds the page
# (tools/web/build.sh), serves it on a free port of 127.0.0.1 and runs tests/web.
# Screenshots: tests/web/screenshots/.
# Usage: tools/web/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${ZOO_WEB_OUT:-$root/build-web}
started=$(date +%s)

bash "$root/tools/web/install_deps.sh" --test
bash "$root/tools/web/build.sh"
built=$(date +%s)

cd "$root/tests/web"
npm ls playwright-core >/dev/null 2>&1 || npm install --no-audit --no-fund --loglevel=error

log=$(mktemp)
node "$root/tools/web/serve.js" --root "$out" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^serving \(http:[^ ]*\).*/\1/p' "$log")
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || { echo "test: the server did not start" >&2; cat "$log" >&2; exit 1; }

status=0
ZOO_WEB_URL="$url" CHROMIUM="$(command -v chromium)" npm test --silent || status=$?
echo "test: build $((built - started)) s, browser test $(($(date +%s) - built)) s; screenshots in tests/web/screenshots/"
exit "$status"
