#!/usr/bin/env bash
# Cut Noto Sans CJK SC Bold (Debian's fonts-noto-cjk) down to the characters
# the game shows: printable ASCII, common full-width punctuation, every
# non-ASCII character in the game's sources and the list in extra_chars.txt.
# Output: assets/fonts/zoo-sans.otf and its licence assets/fonts/OFL.txt.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
py=/usr/bin/python3
ttc=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
out_dir="$root/assets/fonts"
work="$here/out"
mkdir -p "$out_dir" "$work"

[ -f "$ttc" ] || { echo "missing $ttc (apt-get install fonts-noto-cjk)" >&2; exit 1; }

# The collection holds JP, KR, SC, TC, HK and the Mono faces: pick the face
# whose family name is exactly "Noto Sans CJK SC".
font_number="$("$py" - "$ttc" <<'PY'
import sys
from fontTools.ttLib import TTCollection
for i, f in enumerate(TTCollection(sys.argv[1]).fonts):
    if f["name"].getDebugName(1) == "Noto Sans CJK SC":
        print(i)
        break
else:
    sys.exit("no Noto Sans CJK SC face in " + sys.argv[1])
PY
)"
echo "Noto Sans CJK SC Bold is face $font_number of $ttc"

# Gather the character set into a UTF-8 text file for pyftsubset --text-file.
chars="$work/font_chars.txt"
"$py" - "$root" "$here/extra_chars.txt" "$chars" <<'PY'
import os
import sys

root, extra, out = sys.argv[1], sys.argv[2], sys.argv[3]
s = set(chr(c) for c in range(0x20, 0x7F))          # printable ASCII
s |= set("，。！？：；、“”‘’…·《》（）【】～—％＋－×/")   # full-width punctuation
s |= set("０１２３４５６７８９")                         # full-width digits
s |= set("「」『』〜・・ー￥°←→↑↓★☆♪✓×÷■□●○▲△")   # a few handy marks

for line in open(extra, encoding="utf-8"):
    if line.startswith("#"):
        continue
    for ch in line.strip():
        if not ch.isspace():
            s.add(ch)

found = 0   # characters the sources add beyond the lists above
for sub in ("app", "game", "kit", "balance", "areas", "animals", "services", "desktop", "program", "platform", "engine", "save"):
    d = os.path.join(root, sub)
    if not os.path.isdir(d):
        continue
    for dirpath, _, files in os.walk(d):
        for name in files:
            if not name.endswith((".h", ".cpp", ".md")):
                continue
            try:
                text = open(os.path.join(dirpath, name), encoding="utf-8", errors="ignore").read()
            except OSError:
                continue
            for ch in text:
                if ord(ch) > 0x7F and ch.isprintable() and not (0xFE00 <= ord(ch) <= 0xFE0F):
                    if ch not in s:
                        found += 1
                    s.add(ch)

with open(out, "w", encoding="utf-8") as f:
    f.write("".join(sorted(s)))
print(f"{len(s)} characters ({found} new from the game's sources)")
PY

# Only the layout the game's text uses: horizontal lines in simplified
# Chinese and English. ccmp, liga and kern are kept (the desktop's SDL_ttf
# shapes with HarfBuzz and applies them; the web build's SDL_ttf has no
# HarfBuzz and reads neither); the other languages' local forms (locl) and the
# vertical forms and metrics (vert, vrt2, vkrn, vpal, vhea, vmtx, VORG) are
# left out, and with them the 520 glyphs only they reach: 43 % of the file.
"$py" -m fontTools.subset "$ttc" \
    --font-number="$font_number" \
    --text-file="$chars" \
    --notdef-outline \
    --no-hinting \
    --layout-features=ccmp,liga,kern \
    --drop-tables+=vhea,vmtx,VORG \
    --output-file="$out_dir/zoo-sans.otf"

"$py" "$here/ofl_from_copyright.py" /usr/share/doc/fonts-noto-cjk/copyright \
    "$out_dir/OFL.txt" "Noto Sans CJK SC (subset bundled as zoo-sans.otf)"

# Report glyphs the face lacks (emoji in the sources are drawn from sprites).
"$py" - "$out_dir/zoo-sans.otf" "$chars" <<'PY'
import sys
from fontTools.ttLib import TTFont
cmap = TTFont(sys.argv[1]).getBestCmap()
missing = [c for c in open(sys.argv[2], encoding="utf-8").read() if ord(c) not in cmap]
if missing:
    print("not in the font (left out):", " ".join(missing))
PY
ls -l "$out_dir/zoo-sans.otf"
