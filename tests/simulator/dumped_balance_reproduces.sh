#!/usr/bin/env bash
# The file written by --dump-balance, read back with --balance, plays exactly the game of the
# built-in table: the same report, line for line (but for the run's real time).
set -euo pipefail
sim=$1 out=$2
mkdir -p "$out"
"$sim" --dump-balance "$out/balance.txt"
grep -q '^area15.levelPrice = 6900$' "$out/balance.txt"
strip() { grep -v '^Run: ' | sed -E 's/ +[0-9]+\.[0-9]+$//'; }
"$sim" --quiet --hours 1 --strategy greedy,idle | strip > "$out/built-in.txt"
"$sim" --quiet --hours 1 --strategy greedy,idle --balance "$out/balance.txt" | strip > "$out/from-file.txt"
diff "$out/built-in.txt" "$out/from-file.txt"
# And a changed number changes the game.
"$sim" --quiet --hours 1 --strategy greedy,idle --balance "$out/balance.txt" --set levelGrowth=1.15 | strip \
  > "$out/changed.txt"
! diff -q "$out/built-in.txt" "$out/changed.txt" >/dev/null
echo "the dumped balance reproduces the built-in game"
