#!/usr/bin/env bash
# Serves the web build (build-web/, or ZOO_WEB_OUT) until stopped, with tools/web/serve.js:
# compressed copies, the right types and revalidated caching, as a static host should.
# By default on http://127.0.0.1:8930/, this machine only. --host 0.0.0.0 lets a phone on the
# same network reach it (the addresses to open are printed). A bare number is the port.
# Usage: tools/web/serve.sh [--host HOST] [--port PORT] [--log] [PORT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${ZOO_WEB_OUT:-$root/build-web}
host=127.0.0.1
port=${PORT:-8930}
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --host=*) host=${1#--host=}; shift ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --log) extra+=(--log); shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    [0-9]*) port=$1; shift ;;
    *) echo "serve: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "serve: the port must be a number, not '$port'" >&2; exit 2 ;; esac
[ -f "$out/index.html" ] || { echo "serve: no build in $out (run tools/web/build.sh)" >&2; exit 1; }
exec node "$root/tools/web/serve.js" --root "$out" --port "$port" --host "$host" "${extra[@]}"
