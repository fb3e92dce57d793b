#!/usr/bin/env bash
# The long form of the memory soak: a whole day of game time (1440 minutes; 2.6 million frames
# at 30 a second, ZOO_SOAK_FPS changes the rate) of the player's routine, with the live heap
# and the display list sampled every minute and LeakSanitizer checking at the end.
#
#   tools/reliability/soak.sh [MINUTES]              sanitizer build (default 1440)
#   tools/reliability/soak.sh --valgrind [MINUTES]   a plain build under valgrind's memcheck
#                                                    (default 1440; about 40 times slower)
#
# The short form (an hour of game time at 10 frames a second) runs in the suite: Soak.*
source "$(dirname "$0")/common.sh"
if [[ ${1:-} == --valgrind ]]; then
  export ZOO_SOAK_MINUTES=${2:-1440}
  export ZOO_SOAK_FPS=${ZOO_SOAK_FPS:-30}
  plain=${ZOO_REL_PLAIN_BUILD:-/tmp/zoo-reliability-plain}
  command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
  cmake -S "$repo" -B "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOO_WERROR=ON -DZOO_SANITIZE=OFF \
    -DZOO_BUILD_TESTS=ON >/dev/null
  cmake --build "$plain" -j"${ZOO_JOBS:-2}" --target zoo_tests >/dev/null
  echo "soak: $ZOO_SOAK_MINUTES min of game time under valgrind"
  log=$(mktemp)
  set +e
  time valgrind --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --error-exitcode=9 "$plain/tests/zoo_tests" --gtest_filter='Soak.*' --gtest_brief=1 >"$log" 2>&1
  rc=$?
  set -e
  grep -E '^soak:|ERROR SUMMARY|definitely lost|indirectly lost|PASSED|FAILED|Failure' "$log" || true
  (( rc == 0 )) || echo "FAILED ($rc); the whole output is in $log" >&2
  exit "$rc"
fi
export ZOO_SOAK_MINUTES=${1:-1440}
export ZOO_SOAK_FPS=${ZOO_SOAK_FPS:-30}
build_suite >/dev/null
echo "soak: $ZOO_SOAK_MINUTES min of game time, sanitizer build"
time run_filter 'Soak.*'
