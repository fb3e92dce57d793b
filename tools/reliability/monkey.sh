#!/usr/bin/env bash
# The long form of the monkey: many seeds, many events each, under the sanitizers.
#
#   tools/reliability/monkey.sh [SEEDS] [EVENTS]   default seeds 1-100, 5000 events each
#
# SEEDS is a list of numbers and ranges ("1-200", "17", "1-50,977"). Exit confirmations are
# declined on those seeds and confirmed on the same seeds plus 100000. A failure prints the
# test, the seed and the event index, and the command that replays just that run.
# The short form (seeds 1-3 and 101-102, 1500 events) runs in the suite: Monkey.*
source "$(dirname "$0")/common.sh"
seeds=${1:-1-100}
events=${2:-5000}
build_suite >/dev/null
shifted=$(echo "$seeds" | awk -F, '{for (i = 1; i <= NF; i++) { n = split($i, r, "-");
  printf "%s%d", (i > 1 ? "," : ""), r[1] + 100000; if (n > 1) printf "-%d", r[2] + 100000 } }')
echo "monkey: exits declined, seeds $seeds, $events events each"
time ZOO_MONKEY_SEEDS=$seeds ZOO_MONKEY_EVENTS=$events run_filter 'Monkey.RandomPlayWithEveryExitDeclined*'
echo "monkey: exits confirmed, seeds $shifted, $events events each"
time ZOO_MONKEY_SEEDS=$shifted ZOO_MONKEY_EVENTS=$events run_filter 'Monkey.RandomPlayWithConfirmedExits*'
