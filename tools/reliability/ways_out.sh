#!/usr/bin/env bash
# The real program on the ways a run can end or go wrong outside the game: a second game on
# the same record, SIGHUP and SIGQUIT, no display, a record the user may not read, and a
# folder it may not write (the notice on the stage). Run as root: the unreadable and
# read-only cases are played as the user nobody. Needs Xvfb and xdotool.
#
#   tools/reliability/ways_out.sh BUILD_DIR [OUT_DIR]     screenshots of the notice go to OUT_DIR
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"
game="$build/sevenday-zoo"
work=$(mktemp -d)
chmod 755 "$work"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -ac -screen 0 800x1100x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
fail() { echo "ways_out: $*"; exit 1; }
# A window that cannot start shows why and waits for its button; shot.png gets the screen,
# the button is tapped, and the window's exit status is returned.
refused_window() {
  local shot=$1
  shift
  "$@" --scale 1 >"$work/refused.out" 2>"$work/refused.err" &
  local pid=$! wid=""
  for _ in $(seq 1 50); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || fail "the refused window never showed"
  sleep 1.5
  import -window root "$shot"
  xdotool mousemove --window "$wid" 320 622 click 1  # the panel's button, at scale 1
  local rc=0
  wait "$pid" || rc=$?
  return "$rc"
}
sum() { sha1sum "$1" | cut -d' ' -f1; }

echo "-- a second game on the same record"
"$game" --save-dir "$work/one" --save-set ft=true >/dev/null
"$game" --save-dir "$work/one" >"$work/first.log" 2>&1 &
first=$!
sleep 3
kill -STOP "$first"  # it holds the lock but writes nothing (no checkpoints) while the others try
before=$(sum "$work/one/zoo.sevenday.game.sav")
rc=0
refused_window "$out/already-running.png" "$game" --save-dir "$work/one" || rc=$?
[ "$rc" = 1 ] || fail "the second window ended with $rc, not 1"
grep -q "already running" "$work/refused.err" || fail "the second window did not say why"
echo "   a second window: $(grep "already running" "$work/refused.err"), status 1"
for args in "--headless --seconds 1" "--save-set coin=1" "--save-list"; do
  # shellcheck disable=SC2086
  if "$game" --save-dir "$work/one" $args >"$work/second.out" 2>"$work/second.err"; then
    fail "'$args' ran beside the game"
  fi
  grep -q "already running" "$work/second.err" || fail "'$args' did not say why: $(cat "$work/second.err")"
  echo "   '$args': $(grep "already running" "$work/second.err")"
done
[ "$(sum "$work/one/zoo.sevenday.game.sav")" = "$before" ] || fail "the second game changed the record"
kill -CONT "$first"
kill -TERM "$first"
wait "$first" || fail "the first game did not end well on SIGTERM"

for signal in HUP QUIT; do
  echo "-- SIG$signal saves through the pause"
  "$game" --save-dir "$work/one" >"$work/sig.log" 2>&1 &
  pid=$!
  sleep 4
  kill -"$signal" "$pid"
  sent=$(date +%s)
  wait "$pid" || fail "SIG$signal: exit status $?"
  tim4=$("$game" --save-dir "$work/one" --save-get tim4)
  [ $((sent - tim4)) -le 1 ] || fail "SIG$signal: the record's pause time $tim4 is not the moment of the signal $sent"
  echo "   left with status 0; tim4 $tim4, signal at $sent"
done

echo "-- no display"
if env -u DISPLAY -u WAYLAND_DISPLAY "$game" --save-dir "$work/nodisplay" 2>"$work/nodisplay.err"; then
  fail "ran without a display"
fi
grep -q "no display" "$work/nodisplay.err" || fail "did not say 'no display'"
[ ! -e "$work/nodisplay/zoo.sevenday.game.sav" ] || fail "wrote a record without a display"
echo "   $(grep "no display" "$work/nodisplay.err")"

echo "-- a record the user may not read"
"$game" --save-dir "$work/locked" --save-set ft=true --save-set coin=123450 >/dev/null
chmod 700 "$work/locked"
chown nobody "$work/locked"
chmod 600 "$work/locked/zoo.sevenday.game.sav"  # root's own: nobody may not read it
before=$(sum "$work/locked/zoo.sevenday.game.sav")
rc=0
refused_window "$out/unreadable.png" setpriv --reuid=nobody --regid=nogroup --clear-groups "$game" \
  --save-dir "$work/locked" || rc=$?
[ "$rc" = 1 ] || fail "the window over an unreadable record ended with $rc, not 1"
grep -q "cannot read the save record" "$work/refused.err" || fail "the window did not say why"
for args in "--headless --seconds 1" "--save-list" "--save-get coin"; do
  # shellcheck disable=SC2086
  if setpriv --reuid=nobody --regid=nogroup --clear-groups "$game" --save-dir "$work/locked" $args \
    >"$work/unread.out" 2>"$work/unread.err"; then
    fail "'$args' went on over an unreadable record"
  fi
  grep -q "cannot read the save record" "$work/unread.err" || fail "'$args' did not say why: $(cat "$work/unread.err")"
done
ls "$work/locked" | grep -q '\.bad-' && fail "the unreadable record was set aside"
[ "$(sum "$work/locked/zoo.sevenday.game.sav")" = "$before" ] || fail "the unreadable record was changed"
echo "   $(grep "cannot read" "$work/unread.err" | head -1)"

echo "-- a folder the user may not write: the notice on the stage"
mkdir -p "$work/readonly" "$work/shots"
"$game" --save-dir "$work/readonly" --save-set ft=true >/dev/null
chmod 755 "$work/readonly"
chmod 644 "$work/readonly/zoo.sevenday.game.sav"
chmod 777 "$work/shots"
setpriv --reuid=nobody --regid=nogroup --clear-groups "$game" --headless --save-dir "$work/readonly" \
  --clock-start 1700000000000 --seconds 2 --screenshot "$work/shots/headless-failing.png" 2>"$work/ro.err" \
  || fail "the headless run on a read-only folder failed: $(cat "$work/ro.err")"
cp "$work/shots/headless-failing.png" "$out/"
(cd "$work/shots" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$game" \
  --save-dir "$work/readonly" --scale 1 >"$work/window.log" 2>&1) &
pid=$!
sleep 4
wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
[ -n "$wid" ] || fail "no window"
xdotool key --window "$wid" F12
sleep 1
chown nobody "$work/readonly"  # now it may write: the next checkpoint succeeds
for _ in $(seq 1 12); do sleep 2; xdotool key --window "$wid" F12; done
kill -TERM "$pid"
wait "$pid" || true
cp "$work"/shots/zoo-*.png "$out/"
grep -q "saved the record" "$work/window.log" || fail "the window never said it saved again"
echo "   screenshots in $out: $(ls "$out" | tr '\n' ' ')"
echo "ways_out: all well"
