#!/usr/bin/env bash
# The kill test on the real window: the game under Xvfb, SIGKILLed at random moments of play
# (while the pointer taps around the pages), many times. After every kill the save tool must
# read the record without a word on standard error and without setting anything aside, and
# after a run of more than 30 s the record's pause time must be at most 30 s behind the kill.
#
#   tools/reliability/window_kill.sh [KILLS] [SEED] [WORKERS]    default 1000 kills, seed 1, 3 workers
#
# Each worker has an Xvfb and a save directory of its own. Every 40th run of a worker plays
# 35 to 70 s before its kill, the others 0.3 to 4 s.
source "$(dirname "$0")/common.sh"

if [ "${1:-}" = "--worker" ]; then
  game=$2 kills=$3 seed=$4 dir=$5 log=$6
  RANDOM=$seed
  export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  "$game" --save-dir "$dir/save" --save-set ft=true >/dev/null
  long=0 worst=0
  for i in $(seq 1 "$kills"); do
    if [ $((i % 40)) -eq 0 ]; then ms=$((35000 + RANDOM % 35000)); else ms=$((300 + RANDOM % 3700)); fi
    start=$(date +%s.%N)
    (cd "$dir" && exec "$game" --save-dir "$dir/save" --scale 0.5 >"$dir/game.log" 2>&1) &
    pid=$!
    end=$(echo "$start + $ms / 1000" | bc -l)
    while [ "$(echo "$(date +%s.%N) < $end" | bc -l)" = 1 ]; do
      sleep 0.$((RANDOM % 9 + 1))
      # The 320 x 480 window stands centred on the 800 x 1100 screen (no window manager).
      xdotool mousemove $((240 + RANDOM % 320)) $((310 + RANDOM % 480)) click 1 2>/dev/null || true
    done
    kill -KILL "$pid" 2>/dev/null || { echo "run $i: the game had ended by itself"; cat "$dir/game.log"; exit 1; }
    wait "$pid" 2>/dev/null || true
    killed=$(date +%s)
    if ! "$game" --save-dir "$dir/save" --save-list >"$dir/record.txt" 2>"$dir/check.err"; then
      echo "run $i: the record does not read back"; cat "$dir/check.err"; exit 1
    fi
    # No pause time yet: killed before the first checkpoint of the first run.
    tim4=$(sed -n 's/^tim4=//p' "$dir/record.txt")
    tim4=${tim4:-0}
    if [ -s "$dir/check.err" ]; then echo "run $i: loading said something"; cat "$dir/check.err"; exit 1; fi
    if ls "$dir/save" | grep -q '\.bad-'; then echo "run $i: a file was set aside as damaged"; exit 1; fi
    played=$(echo "$killed - $start" | bc -l | cut -d. -f1)
    if [ "$played" -gt 31 ]; then
      long=$((long + 1))
      behind=$((killed - tim4))
      [ "$behind" -gt "$worst" ] && worst=$behind
      # Whole seconds on both sides: one second of slack.
      if [ "$behind" -gt 31 ]; then echo "run $i: the record is $behind s behind the kill after $played s"; exit 1; fi
    fi
  done
  echo "$kills $long $worst" >"$log"
  exit 0
fi

kills=${1:-1000}
seed=${2:-1}
workers=${3:-3}
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="${ZOO_REL_TYPE:-RelWithDebInfo}" -DZOO_WERROR=ON -DZOO_SANITIZE=ON \
  -DZOO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"${ZOO_JOBS:-2}" --target sevenday-zoo >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "window kill: $kills kills in $workers workers, seed $seed"
pids=()
for w in $(seq 1 "$workers"); do
  n=$(( kills / workers + (w <= kills % workers ? 1 : 0) ))
  mkdir -p "$work/$w"
  xvfb-run -a -s "-screen 0 800x1100x24" bash "$0" --worker "$build/sevenday-zoo" "$n" $((seed * 100 + w)) \
    "$work/$w" "$work/$w.result" >"$work/$w.out" 2>&1 &
  pids+=($!)
done
failed=0
for w in $(seq 1 "$workers"); do
  wait "${pids[$((w - 1))]}" || { failed=1; echo "worker $w:"; cat "$work/$w.out"; }
done
[ "$failed" = 0 ] || exit 1
total=0 long=0 worst=0
for w in $(seq 1 "$workers"); do
  read -r n l b <"$work/$w.result"
  total=$((total + n)) long=$((long + l))
  [ "$b" -gt "$worst" ] && worst=$b
done
echo "window kill: the window survived $total kills ($long after more than 30 s of play), the record at most $worst s behind a kill"
