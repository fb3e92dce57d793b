#!/usr/bin/env bash
# What zoo_simulate refuses, and how: a broken expectation exits 1 after the run; an output it
# cannot write, an unknown balance key, a bad sweep exit before any game is played.
set -uo pipefail
sim=$1 here=$2
fail() { echo "FAILED: $*"; exit 1; }

out=$("$sim" --quiet --hours 1 --check "$here/broken_expectations.txt" 2>&1); rc=$?
[[ $rc -eq 1 ]] || fail "broken expectation: exit $rc"
[[ $out == *"FAILED  greedy goal before 30min"* ]] || fail "broken expectation not named: $out"

start=$(date +%s%N)
out=$("$sim" --quiet --sweep levelGrowth=1.1,1.2 --plot /nonexistent-folder/plot.svg 2>&1); rc=$?
[[ $rc -eq 1 && $out == *"nothing was run"* ]] || fail "unwritable plot: exit $rc: $out"
(( ($(date +%s%N) - start) < 2000000000 )) || fail "the unwritable plot was only refused after a run"
out=$("$sim" --quiet --csv /nonexistent-folder/x.csv 2>&1); rc=$?
[[ $rc -eq 1 && $out == *"nothing was run"* ]] || fail "unwritable csv: exit $rc"

out=$("$sim" --quiet --set area16.base=1 2>&1); rc=$?
[[ $rc -eq 2 && $out == *"unknown balance key"* ]] || fail "area16: exit $rc: $out"
out=$("$sim" --quiet --set levelGrowth=fast 2>&1); rc=$?
[[ $rc -eq 2 && $out == *"wants a number"* ]] || fail "levelGrowth=fast: exit $rc"
out=$("$sim" --quiet --sweep levelGrowth=1.2:1.1:0.05 2>&1); rc=$?
[[ $rc -eq 2 ]] || fail "backwards sweep: exit $rc"
echo "refusals: ok"
