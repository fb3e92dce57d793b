#!/usr/bin/env bash
# Makes the README's screenshots with the game itself (headless driver), into docs/screenshots/.
# Usage: tools/make_screenshots.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
game="$(cd "${1:?build directory}" && pwd)/sevenday-zoo"
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
start=1700000000000
seconds=1700000000

# The entrance of a zoo well on its way.
"$game" --save-dir "$work/a" --save-set ft=true --save-set ani1Lv=40 --save-set ani1ber=3 --save-set ani2Lv=25 \
  --save-set ani2ber=2 --save-set gest=2500000 --save-set coin=1234550 --save-set oldtime=$seconds --save-set tim4=$seconds
"$game" --headless --clock-start $start --save-dir "$work/a" --seconds 4 --screenshot "$out/home.png"

# Area 3 at its top tier, and the tier window of area 1.
"$game" --save-dir "$work/b" --save-set ft=true --save-set ani1Lv=12 --save-set ani3Lv=210 --save-set ani3ber=5 \
  --save-set gest=800000 --save-set coin=5000 --save-set oldtime=$seconds --save-set tim4=$seconds
cat >"$work/area.txt" <<SCRIPT
wait 16
swipe -1
swipe -1
swipe -1
seconds 4
screenshot $out/area.png
swipe +1
swipe +1
seconds 4
tap level2.berupBtn
wait 3
screenshot $out/tier-window.png
SCRIPT
"$game" --headless --clock-start $start --save-dir "$work/b" --script "$work/area.txt"

# The same entrance in English, and the tier window of area 1 in English.
"$game" --headless --lang en --clock-start $start --save-dir "$work/a" --seconds 4 --screenshot "$out/home-en.png"
cat >"$work/tier-en.txt" <<SCRIPT
wait 16
swipe -1
seconds 4
tap level2.berupBtn
wait 3
screenshot $out/tier-window-en.png
SCRIPT
"$game" --headless --lang en --clock-start $start --save-dir "$work/b" --script "$work/tier-en.txt"

# The first panel of the opening story.
"$game" --headless --clock-start $start --frames 17 --screenshot "$out/opening.png"
ls -la "$out"
