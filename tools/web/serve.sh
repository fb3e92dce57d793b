#!/usr/bin/env bash
# Serves the web build (build-web/, or ZOO_WEB_OUT) on http://127.0.0.1:8930/ with no-cache
# headers, until stopped. Usage: tools/web/serve.sh [PORT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${ZOO_WEB_OUT:-$root/build-web}
[ -f "$out/index.html" ] || { echo "serve: no build in $out (run tools/web/build.sh)" >&2; exit 1; }
exec node "$root/tools/web/serve.js" --root "$out" --port "${1:-${PORT:-8930}}" --host 127.0.0.1
