#!/usr/bin/env bash
# The game in a real window under Xvfb: drag from the entrance to the second area with the
# mouse, take the game's own screenshots (F12) on the way, close the window and check that
# the pages moved and the record was saved on the way out.
# Usage: tools/window_check.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=${1:?build directory}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$(cd "$build" && pwd)/sevenday-zoo"
"$game" --save-dir "$work/save" --save-set ft=true >/dev/null

run() {
  cd "$out"
  # F12 writes into the pictures folder: a home of our own, whose pictures are moved to $out.
  HOME="$work/home" XDG_CONFIG_HOME="" SDL_AUDIODRIVER=dummy "$game" --save-dir "$work/save" --scale 1 \
    >"$work/game.log" 2>&1 &
  local pid=$!
  # SDL may open and close helper windows of its own while it starts, so the window to drive
  # is the last mapped one of the game's process once it has stood still for a moment.
  find_window() {
    local w=""
    for _ in $(seq 1 100); do
      w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1 || true)
      [ -n "$w" ] && xdotool getwindowname "$w" >/dev/null 2>&1 && break
      w=""
      sleep 0.1
    done
    echo "$w"
  }
  local wid
  wid=$(find_window)
  [ -n "$wid" ] || { echo "window_check: no window"; cat "$work/game.log"; kill "$pid"; exit 1; }
  sleep 1.5
  wid=$(find_window)
  [ -n "$wid" ] || { echo "window_check: the window went away"; cat "$work/game.log"; kill "$pid"; exit 1; }
  shot() { xdotool key --window "$wid" F12; sleep 0.4; }
  drag() {
    xdotool mousemove --window "$wid" 560 500 mousedown 1
    for x in 500 420 340 260 180; do xdotool mousemove --window "$wid" "$x" 505; sleep 0.03; done
    xdotool mouseup 1
  }
  shot
  drag
  sleep 0.15
  shot
  sleep 2.5
  drag
  sleep 3
  shot
  kill -TERM "$pid"
  wait "$pid" || true
  mv "$work/home/Pictures/sevenday-zoo/"*.png "$out/" 2>/dev/null || true
}
run
shots=$(ls "$out"/*.png 2>/dev/null | wc -l)
if [ "$shots" -lt 3 ]; then
  echo "window_check: expected 3 screenshots, got $shots"
  cat "$work/game.log"
  exit 1
fi
if [ "$(ls "$out"/*.png | xargs -n1 md5sum | awk '{print $1}' | sort -u | wc -l)" -lt 3 ]; then
  echo "window_check: the screenshots do not differ: the pages did not move"
  exit 1
fi
"$game" --save-dir "$work/save" --save-get tim4 >/dev/null || { echo "window_check: nothing saved on close"; exit 1; }
echo "window_check: ok ($shots screenshots in $out)"
