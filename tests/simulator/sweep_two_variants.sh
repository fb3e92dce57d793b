#!/usr/bin/env bash
# A sweep of two variants (two processes at once): the table has a row for each, the plot a
# line for each, the CSV a variant column, the JSON both with their check.
set -euo pipefail
sim=$1 out=$2 here=$3
mkdir -p "$out"
rm -f "$out"/sweep.*
"$sim" --quiet --hours 2 --jobs 2 --strategy greedy --sweep levelGrowth=1.1,1.15 \
  --plot "$out/sweep.svg" --linear-days --csv "$out/sweep.csv" --json "$out/sweep.json" \
  --check "$here/sweep_expectations.txt" > "$out/sweep.txt"
cat "$out/sweep.txt" | tail -12
grep -q '^levelGrowth=1.1 ' "$out/sweep.txt"
grep -q '^levelGrowth=1.15 ' "$out/sweep.txt"
test "$(grep -c '<polyline' "$out/sweep.svg")" -eq 6   # two variants, three panels
grep -q 'levelGrowth=1.15, greedy' "$out/sweep.svg"
grep -q 'as levelGrowth varies' "$out/sweep.svg"
head -1 "$out/sweep.csv" | grep -q '^variant,strategy,seconds'
grep -q '^"levelGrowth=1.15",greedy,' "$out/sweep.csv"
grep -q '"ok": true' "$out/sweep.json"
test "$(grep -c '"label": "levelGrowth=' "$out/sweep.json")" -eq 2
echo "sweep of two variants: ok"
