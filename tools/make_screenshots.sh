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

# The same entrance in English, and the tier window of area 1 in English (once the welcome
# note of this second start has gone).
"$game" --headless --lang en --clock-start $start --save-dir "$work/a" --seconds 4 --screenshot "$out/home-en.png"
cat >"$work/tier-en.txt" <<SCRIPT
wait 16
swipe -1
seconds 8
tap level2.berupBtn
wait 3
screenshot $out/tier-window-en.png
SCRIPT
"$game" --headless --lang en --clock-start $start --save-dir "$work/b" --script "$work/tier-en.txt"

# The first panel of the opening story.
"$game" --headless --clock-start $start --frames 17 --screenshot "$out/opening.png"

# A fresh zoo: area 1 at its first level and tier, once the carousel has glided there.
"$game" --save-dir "$work/c" --save-set ft=true --save-set oldtime=$seconds --save-set tim4=$seconds >/dev/null
printf 'wait 16\nswipe -1\nseconds 3\nscreenshot %s\n' "$out/area-tier1.png" >"$work/tier1.txt"
"$game" --headless --clock-start $start --save-dir "$work/c" --script "$work/tier1.txt"

# Every area at its top tier with all its animals, shortly after the game screen starts (the
# carousel needs about two seconds to glide to the last page, and the welcome note is gone
# by three): their drawings stand apart.
sets=(--save-set ft=true --save-set oldtime=$seconds --save-set tim4=$seconds --save-set gest=2500000)
for n in $(seq 1 15); do sets+=(--save-set "ani${n}Lv=5" --save-set "ani${n}ber=5"); done
"$game" --save-dir "$work/d" "${sets[@]}" >/dev/null
shots=()
for n in $(seq 1 15); do
  { echo "wait 16"; for _ in $(seq 1 "$n"); do echo "swipe -1"; done; echo "wait 80"; } >"$work/t5.txt"
  "$game" --headless --clock-start $start --save-dir "$work/d" --script "$work/t5.txt" \
    --screenshot "$work/area$(printf %02d "$n").png"
  shots+=("$work/area$(printf %02d "$n").png")
done
# The contact sheet, five areas a row at 40 % (Debian's python3 with python3-pil).
/usr/bin/python3 - "$out/areas-tier5.png" "${shots[@]}" <<'PY'
import sys
from PIL import Image
out, files = sys.argv[1], sys.argv[2:]
scale, cols = 0.4, 5
ims = [Image.open(f).convert("RGB") for f in files]
w, h = round(ims[0].width * scale), round(ims[0].height * scale)
sheet = Image.new("RGB", (cols * w + (cols - 1) * 4, ((len(ims) + cols - 1) // cols) * (h + 4) - 4), (40, 40, 40))
for i, im in enumerate(ims):
    sheet.paste(im.resize((w, h), Image.LANCZOS), ((i % cols) * (w + 4), (i // cols) * (h + 4)))
sheet.quantize(256, dither=Image.Dither.FLOYDSTEINBERG).save(out, optimize=True)  # a third of the size
PY
ls -la "$out"
