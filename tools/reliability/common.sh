# Sourced by the long-form runners in this folder: builds the test suite as CI does (warnings
# as errors, address and undefined-behaviour sanitizers) in a directory of its own, and sets
# the sanitizers to stop at the first fault.
#
#   ZOO_REL_BUILD   the build directory (default /tmp/zoo-reliability-build)
#   ZOO_REL_TYPE    the build type (default RelWithDebInfo: the sanitizers as in CI, but optimised,
#                   so that long runs get further; Debug builds as tools/run_tests.sh does)
#   ZOO_JOBS        parallel compile jobs (default 2)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZOO_REL_BUILD:-/tmp/zoo-reliability-build}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy

build_suite() {
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="${ZOO_REL_TYPE:-RelWithDebInfo}" -DZOO_WERROR=ON -DZOO_SANITIZE=ON \
    -DZOO_BUILD_TESTS=ON >/dev/null
  cmake --build "$build" -j"${ZOO_JOBS:-2}" --target zoo_tests
}

# Runs the suite's tests matching a gtest filter and shows only what they report.
run_filter() {
  local filter=$1
  local log
  log=$(mktemp)
  if ! "$build/tests/zoo_tests" --gtest_filter="$filter" --gtest_brief=1 >"$log" 2>&1; then
    cat "$log"
    echo "FAILED; the whole output is in $log" >&2
    return 1
  fi
  grep -E '^(kill|monkey|soak):' "$log" || true
  grep -E '^\[  PASSED  \]' "$log" || true
  rm -f "$log"
}
