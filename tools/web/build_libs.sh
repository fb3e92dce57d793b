#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_image, SDL2_ttf and SDL2_mixer for WebAssembly from Debian's
# source packages into a prefix kept outside the repository, and prints the prefix's path on
# the last line of standard output. A prefix that is already complete is reused at once: the
# slow part (SDL2's configure checks, about 3.5 minutes) runs only when the cache is missing.
#
# The cache key is this script's own text and the compiler's version: change a flag here and
# the next run builds a new prefix beside the old one.
#
# Usage: tools/web/build_libs.sh            (ZOO_WEB_CACHE overrides the cache folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${ZOO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sevenday-zoo-web}
jobs=${ZOO_WEB_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_SKIP_SANITY_CHECK=1

say() { echo "build_libs: $*" >&2; }

command -v emcc >/dev/null || { say "emcc is missing (tools/web/install_deps.sh installs it)"; exit 1; }
mkdir -p "$cache"
# One builder at a time per cache (a second one waits, then finds the prefix complete).
exec 9>"$cache/.lock"
flock 9
key=$( (cat "$here/build_libs.sh"; emcc --version 2>/dev/null | head -1) | sha256sum | cut -c1-12)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
# Built in place; only the stamp at the end makes the prefix count as complete.
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
started=$(date +%s)

# --- The source packages, through a private APT configuration -------------------------------
# The system's own Debian archive entries, as source entries only (no other file is touched).
apt="$work/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
python3 - "$codename" "$apt/sources.list.d" <<'EOF'
import glob, os, re, sys
codename, out = sys.argv[1], sys.argv[2]
def ours(suites):
    return bool(codename) and suites and suites.split()[0].startswith(codename)
n = 0
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    stanzas = open(path, encoding='utf-8').read().split('\n\n')
    kept = []
    for st in stanzas:
        fields = dict(re.findall(r'^([A-Za-z-]+):[ \t]*(.*)$', st, re.M))
        if 'deb' not in fields.get('Types', '').split() or not ours(fields.get('Suites', '')):
            continue
        if fields.get('Enabled', 'yes').lower() == 'no':
            continue
        kept.append(re.sub(r'^Types:.*$', 'Types: deb-src', st, flags=re.M))
    if kept:
        n += 1
        open(os.path.join(out, f'{n:02d}.sources'), 'w', encoding='utf-8').write('\n\n'.join(kept) + '\n')
lines = []
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    if not os.path.exists(path):
        continue
    for line in open(path, encoding='utf-8'):
        m = re.match(r'^\s*deb\s+((\[[^\]]*\]\s+)?\S+)\s+(\S+)(.*)$', line)
        if m and ours(m.group(3)):
            lines.append(f'deb-src {m.group(1)} {m.group(3)}{m.group(4)}\n')
if lines:
    open(os.path.join(out, 'zz.list'), 'w', encoding='utf-8').writelines(lines)
EOF
cat >"$apt/apt.conf" <<EOF
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$apt/sources.list.d";
Dir::State::lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Sandbox::User "root";
EOF
say "fetching the source packages"
APT_CONFIG="$apt/apt.conf" apt-get update -qq >"$work/apt-update.log" 2>&1 ||
  say "some source lists failed (see $work/apt-update.log); trying the others"
(cd "$work/src" && APT_CONFIG="$apt/apt.conf" apt-get source -qq \
  libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer >"$work/apt-source.log" 2>&1) ||
  { say "apt-get source failed:"; tail -20 "$work/apt-source.log" >&2; exit 1; }
srcdir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# --- The builds ---------------------------------------------------------------------------
# Built for size (-Oz): the page downloads every byte, and these libraries' hot paths (the
# renderer's batching, FreeType's rasteriser for texts that are then cached, the MP3 decoder)
# cost little per frame either way (docs/web.md has the figures).
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG"
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF)
build() {  # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  local t0
  t0=$(date +%s)
  say "$name: configuring"
  emcmake cmake -S "$src" -B "$work/b-$name" "${common[@]}" "$@" >"$work/$name-configure.log" 2>&1 ||
    { tail -30 "$work/$name-configure.log" >&2; exit 1; }
  say "$name: building"
  cmake --build "$work/b-$name" -j"$jobs" >"$work/$name-build.log" 2>&1 ||
    { tail -30 "$work/$name-build.log" >&2; exit 1; }
  cmake --install "$work/b-$name" >"$work/$name-install.log" 2>&1 ||
    { tail -30 "$work/$name-install.log" >&2; exit 1; }
  say "$name: done in $(($(date +%s) - t0)) s"
}

# SDL2: static, no threads (the game runs on the page's main thread), and without what the
# game never starts (joysticks and their controller database, haptics, sensors, power,
# locales, URLs), which only made the download bigger.
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
# FreeType without its optional compressors and shapers (the game's font is a plain OpenType file).
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# SDL2_image: PNG only (load and save), through its bundled stb backend.
img_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do img_off+=("-DSDL2IMAGE_$f=OFF"); done
build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON "${img_off[@]}"
# SDL2_ttf on the FreeType above, without HarfBuzz.
build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# SDL2_mixer with its own decoders: WAV, OGG (stb_vorbis), MP3 (dr_mp3).
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# What went in, for the record.
(cd "$work/src" && ls -1 ./*.dsc | sed 's|^\./||') >"$prefix/SOURCES.txt"
emcc --version | head -1 >>"$prefix/SOURCES.txt"
touch "$prefix/.complete"
rm -rf "$work"
say "libraries ready in $(($(date +%s) - started)) s: $prefix"
echo "$prefix"
