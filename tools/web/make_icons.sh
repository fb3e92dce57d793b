#!/usr/bin/env bash
# Remakes the installed app's icons in web/icons/ from the game's icon (assets/icon/icon.svg):
# icon-192.png, and the maskable icon (icon-maskable.svg and its 512 px PNG), the badge shrunk
# to 76 % on a full square of the loading screen's green so that a launcher's circle, squircle
# or rounded square cuts only background. Both PNGs are then quantised to a palette with alpha
# (pngquant) and recompressed (zopflipng), as the game's pictures are (tools/assets/pngsmall.py):
# the 192 px one is part of every first visit. Needs rsvg-convert (Debian librsvg2-bin), pngquant
# and zopflipng (Debian pngquant, zopfli); the results are kept in git, so the build itself
# needs nothing of this.
# Usage: tools/web/make_icons.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
src="$root/assets/icon/icon.svg"
out="$root/web/icons"
mkdir -p "$out"
rsvg-convert -w 192 -h 192 "$src" -o "$out/icon-192.png"
python3 - "$src" "$out/icon-maskable.svg" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
body = re.search(r'<svg[^>]*>(.*)</svg>', text, re.S).group(1)
body = re.sub(r'\s*<title>.*?</title>', '', body, flags=re.S)
scale = 0.76
shift = 256 * (1 - scale)
open(sys.argv[2], 'w', encoding='utf-8').write(
    '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
    '  <title>七日动物园</title>\n'
    '  <rect width="512" height="512" fill="#2f5a22"/>\n'
    f'  <g transform="translate({shift:.2f} {shift:.2f}) scale({scale})">{body}\n  </g>\n'
    '</svg>\n')
PY
rsvg-convert -w 512 -h 512 "$out/icon-maskable.svg" -o "$out/icon-maskable-512.png"
for png in "$out/icon-192.png" "$out/icon-maskable-512.png"; do
  pngquant --speed 1 --strip --force --output "$png" 256 "$png"
  zopflipng -y --lossy_transparent "$png" "$png" >/dev/null
done
ls -l "$out"
