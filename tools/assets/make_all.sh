#!/usr/bin/env bash
# Regenerate every bundled asset under assets/ from Debian's fonts and our
# own generators. Run from anywhere: bash tools/assets/make_all.sh
# The game's build never runs this: the outputs are committed.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
py=/usr/bin/python3   # Debian's python3: it sees python3-pil and python3-fonttools

# What the generators need, as "test-path package".
needs=(
  "/usr/lib/python3/dist-packages/PIL python3-pil"
  "/usr/lib/python3/dist-packages/fontTools python3-fonttools"
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc fonts-noto-cjk"
  "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf fonts-noto-color-emoji"
  "/usr/bin/lame lame"
  "/usr/bin/pngquant pngquant"
  "/usr/bin/zopflipng zopfli"
)
missing=()
for n in "${needs[@]}"; do
  set -- $n
  [ -e "$1" ] || missing+=("$2")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "missing Debian packages: ${missing[*]} (apt-get install them as root)" >&2
    exit 1
  fi
fi

mkdir -p "$here/out"
echo "== font subset";  bash "$here/make_font_subset.sh"
echo "== emoji";        "$py" "$here/make_emoji.py"
echo "== figures";      "$py" "$here/make_figures.py"
echo "== backdrops";    "$py" "$here/make_backdrops.py"
echo "== icon";         "$py" "$here/make_icon.py"
echo "== sounds";       "$py" "$here/make_sounds.py"

echo "== sizes"
( cd "$root" && find assets -type f -printf '%s\t%p\n' | sort -k2 > "$here/out/sizes.txt" )
awk -F'\t' '{ s += $1 } END { printf "assets: %d files, %.0f KB (list in tools/assets/out/sizes.txt)\n", NR, s / 1024 }' \
    "$here/out/sizes.txt"
echo "contact sheets: $here/out/*_sheet.png"
