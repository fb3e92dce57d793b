#!/usr/bin/env bash
# The long form of the kill test: a writer process SIGKILLed at random moments, many times,
# first a bare store loop, then the real game pausing over and over.
#
#   tools/reliability/kill.sh [KILLS] [SEED]     default 2000 kills per writer, seed 1
#
# The short form (50 kills each) runs in the suite: RealKill.*
source "$(dirname "$0")/common.sh"
export ZOO_KILLS=${1:-2000}
export ZOO_KILL_SEED=${2:-1}
build_suite >/dev/null
echo "kill: $ZOO_KILLS kills per writer, seed $ZOO_KILL_SEED, save files in ${TMPDIR:-/tmp}"
time run_filter 'RealKill.*'
