#!/usr/bin/env bash
# Runs a handful of headless scripts and prints a checksum of every dump and screenshot, so two
# builds of the game (before and after a change that must not alter behaviour) can be compared.
# Usage: tools/same_output.sh PROGRAM OUTDIR
set -euo pipefail
prog=$(realpath "$1"); out=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$out"
mkdir -p out
export SDL_AUDIODRIVER=dummy
start=1700000000000
run() { local name=$1; shift; "$prog" --headless --clock-start "$start" "$@" --dump "$name.json" --screenshot "$name.png" >/dev/null; }
run fresh --seconds 3
run home --seconds 30
"$prog" --save-dir a6 --save-set ft=true --save-set coin=100000 --save-set ani1Lv=1 \
  --save-set gest=0 --save-set oldtime=1700000000 --save-set tim4=1700000000
run area6 --save-dir a6 --script "$here/docs/examples/open-area6.txt"
cat > story.txt <<'S'
wait 20
tap 320 480
wait 5
tap 320 480
wait 40
S
run story --script story.txt
cat > full.txt <<'S'
save-set coin=1e12 ani1Lv=120 ani1ber=3 ani2Lv=210 ani2ber=5 ani3Lv=30 ani3ber=2 ani6ber=1 ani6Lv=15 ft=true tim4=1699990000 oldtime=1699999000
wait 30
swipe -1
seconds 2
tap level2.levupBtn
wait 3
tap level2.winLev.bayBtn
wait 10
swipe -1
swipe -1
seconds 3
S
run full --script full.txt --save-dir save --seed 7
run week --script full.txt --save-dir save2 --seconds 600
sha256sum *.json *.png out/* | sort -k2
