#!/usr/bin/env bash
# Builds the Debian package, installs it with apt on this machine, runs the installed program
# (--version and a headless screenshot), validates the installed launcher and metainfo, then
# removes the package and checks that nothing of it is left. Exits non-zero on any failure.
#
#   bash tools/package_check.sh
#
# Needs root or sudo (apt-get). Environment:
#   ZOO_PKG_BUILD_DIR  build directory (default build-pkg in the checkout; /tmp/build-pkg-copy when the
#                      top-level CMakeLists.txt does not include cmake/install.cmake yet)
#   ZOO_PKG_JOBS       parallel build jobs (default 2)
#   ZOO_PKG_KEEP=1     leave the package installed at the end (skips the removal checks)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
APP_ID="zoo.sevenday.SevenDayZoo"
PKG="sevenday-zoo"
JOBS="${ZOO_PKG_JOBS:-2}"

step() { printf '\n== %s\n' "$*"; }
ok() { printf '   ok: %s\n' "$*"; }
fail() {
  printf 'package_check: FAILED: %s\n' "$*" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  command -v sudo >/dev/null || fail "run as root or install sudo"
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

is_installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$PKG" 2>/dev/null || true)" = "installed" ]
}

WORK="$(mktemp -d /tmp/zoo-package-check.XXXXXX)"
installed_by_us=0
cleanup() {
  local rc=$?
  if [ "$installed_by_us" -eq 1 ] && [ "${ZOO_PKG_KEEP:-0}" != "1" ] && is_installed; then
    echo "package_check: removing $PKG after a failure" >&2
    "${SUDO[@]}" apt-get remove -y -qq "$PKG" >/dev/null 2>&1 || true
  fi
  rm -rf "$WORK"
  exit "$rc"
}
trap cleanup EXIT

# --- tools -------------------------------------------------------------------------------------
step "tools"
bash "$ROOT/tools/install_deps.sh"
need=()
for p in dpkg-dev desktop-file-utils appstream file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
for t in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file; do
  command -v "$t" >/dev/null || fail "$t is not installed"
done
ok "cmake, cpack, dpkg-shlibdeps, desktop-file-validate, appstreamcli"

# --- source tree -------------------------------------------------------------------------------
# Until the top-level CMakeLists.txt includes cmake/install.cmake, build from a copy that does.
step "source"
if grep -Eq '^[[:space:]]*include\([[:space:]]*cmake/install\.cmake[[:space:]]*\)' "$ROOT/CMakeLists.txt"; then
  SRC="$ROOT"
  BUILD="${ZOO_PKG_BUILD_DIR:-$ROOT/build-pkg}"
  ok "building from $SRC"
else
  SRC="/tmp/pkgtree-check"
  BUILD="${ZOO_PKG_BUILD_DIR:-/tmp/build-pkg-copy}"
  rm -rf "$SRC"
  mkdir -p "$SRC"
  # tar keeps the files' times, so a kept build directory only rebuilds what changed.
  (cd "$ROOT" && tar --exclude='./.git' --exclude='./build*' --exclude='./out' -cf - .) | tar -xf - -C "$SRC"
  printf '\ninclude(cmake/install.cmake)\n' >>"$SRC/CMakeLists.txt"
  ok "CMakeLists.txt does not include cmake/install.cmake yet: building from a copy in $SRC"
fi
VERSION="$(sed -nE 's/^project\(SevenDayZoo VERSION ([0-9.]+).*/\1/p' "$SRC/CMakeLists.txt")"
[ -n "$VERSION" ] || fail "no version in project() of CMakeLists.txt"
ok "version $VERSION"

# --- build and package -------------------------------------------------------------------------
step "build ($BUILD)"
cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DZOO_BUILD_TESTS=OFF >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log" >&2; fail "cmake configure"; }
cmake --build "$BUILD" -j"$JOBS" --target sevenday-zoo >"$WORK/build.log" 2>&1 ||
  { tail -40 "$WORK/build.log" >&2; fail "build"; }
ok "sevenday-zoo built"

step "package"
rm -f "$BUILD"/${PKG}_*.deb
(cd "$BUILD" && cpack -G DEB) >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack"; }
debs=("$BUILD"/${PKG}_"$VERSION"_*.deb)
[ -f "${debs[0]}" ] || fail "no ${PKG}_${VERSION}_*.deb in $BUILD"
DEB="${debs[0]}"
dpkg-deb -I "$DEB" control
[ "$(dpkg-deb -f "$DEB" Package)" = "$PKG" ] || fail "package name"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "package version"
[ "$(dpkg-deb -f "$DEB" Section)" = "games" ] || fail "package section"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libcurl4; do
  dpkg-deb -f "$DEB" Depends | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends lacks $lib"
done
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/contents"
for f in /usr/bin/sevenday-zoo \
  /usr/share/sevenday-zoo/assets/fonts/zoo-sans.otf /usr/share/sevenday-zoo/assets/bgm5.mp3 \
  "/usr/share/applications/$APP_ID.desktop" "/usr/share/metainfo/$APP_ID.metainfo.xml" \
  /usr/share/icons/hicolor/{64x64,128x128,256x256,512x512}/apps/"$APP_ID.png" \
  "/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
  /usr/share/doc/sevenday-zoo/{LICENSE,copyright,OFL-fonts.txt,OFL-emoji.txt,ASSETS.md}; do
  grep -qxF "$f" "$WORK/contents" || fail "the package lacks $f"
done
outside="$(grep -Ev '^/usr/$|^/usr/(bin|share)(/|$)' "$WORK/contents" || true)"
if [ -n "$outside" ]; then
  echo "$outside" >&2
  fail "the package holds files outside /usr/bin and /usr/share"
fi
ok "$(basename "$DEB"): $(grep -c '[^/]$' "$WORK/contents") files, $(du -h "$DEB" | cut -f1)"

# --- install -----------------------------------------------------------------------------------
step "install"
if is_installed; then
  "${SUDO[@]}" apt-get remove -y -qq "$PKG" >/dev/null
  ok "removed an earlier $PKG first"
fi
cp "$DEB" "$WORK/"
chmod 755 "$WORK"
chmod 644 "$WORK/$(basename "$DEB")"
installed_by_us=1
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "$WORK/$(basename "$DEB")" 2>&1 |
  grep -Ev 'Download is performed unsandboxed|Reading database|apt-utils is not installed' || true
is_installed || fail "apt-get install"
ok "$PKG $(dpkg-query -W -f='${Version}' "$PKG") installed"

# --- run ---------------------------------------------------------------------------------------
step "run"
[ -x /usr/bin/sevenday-zoo ] || fail "/usr/bin/sevenday-zoo is missing"
out="$(cd / && /usr/bin/sevenday-zoo --version)" || fail "sevenday-zoo --version"
echo "   $out"
[ "$out" = "sevenday-zoo $VERSION" ] || fail "--version printed '$out', expected 'sevenday-zoo $VERSION'"

shot="$WORK/screenshot.png"
mkdir -p "$WORK/home"
(cd / && HOME="$WORK/home" SDL_AUDIODRIVER=dummy /usr/bin/sevenday-zoo --headless \
  --clock-start 1700000000000 --frames 20 --screenshot "$shot") 2>"$WORK/run.err" ||
  { cat "$WORK/run.err" >&2; fail "headless run"; }
if [ -s "$WORK/run.err" ]; then
  cat "$WORK/run.err" >&2
  fail "the headless run complained (assets not found from the install prefix?)"
fi
[ -s "$shot" ] || fail "the screenshot is missing or empty"
file "$shot" | grep -q 'PNG image data' || fail "the screenshot is not a PNG: $(file -b "$shot")"
ok "screenshot: $(file -b "$shot"), $(stat -c %s "$shot") bytes"

# The window, briefly under a virtual X server: the music must be found from the install prefix.
if command -v xvfb-run >/dev/null; then
  save="$WORK/save"
  mkdir -p "$save"
  /usr/bin/sevenday-zoo --save-dir "$save" --save-set ft=true >/dev/null ||
    fail "save tool (--save-set ft=true)"
  rc=0
  (cd / && HOME="$WORK/home" SDL_AUDIODRIVER=dummy xvfb-run -a \
    timeout 6 /usr/bin/sevenday-zoo --save-dir "$save") >"$WORK/window.log" 2>&1 || rc=$?
  [ "$rc" -eq 124 ] || { cat "$WORK/window.log" >&2; fail "the window ended early (exit $rc)"; }
  if grep -E 'is missing|cannot be|no sound' "$WORK/window.log" >&2; then
    fail "the window could not find or play its pictures, fonts or music"
  fi
  ok "window ran 6 s under xvfb-run with its music (bgm5.mp3) found"
else
  ok "xvfb-run is not installed: window check skipped"
fi

# --- metadata ----------------------------------------------------------------------------------
step "desktop file and metainfo"
desktop="/usr/share/applications/$APP_ID.desktop"
metainfo="/usr/share/metainfo/$APP_ID.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
ok "desktop-file-validate $desktop"
grep -qx "Exec=sevenday-zoo" "$desktop" || fail "Exec= of $desktop"
grep -qx "Icon=$APP_ID" "$desktop" || fail "Icon= of $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
ok "appstreamcli validate --no-net $metainfo"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $APP_ID.desktop"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metainfo has no release $VERSION"
for s in 64 128 256 512; do
  f="/usr/share/icons/hicolor/${s}x${s}/apps/$APP_ID.png"
  file "$f" | grep -q "PNG image data, $s x $s," || fail "$f is not a ${s}x${s} PNG"
done
ok "icons 64, 128, 256, 512 and scalable"

if [ "${ZOO_PKG_KEEP:-0}" = "1" ]; then
  installed_by_us=0
  step "kept $PKG installed (ZOO_PKG_KEEP=1)"
  exit 0
fi

# --- remove ------------------------------------------------------------------------------------
step "remove"
"${SUDO[@]}" apt-get remove -y -qq "$PKG" >/dev/null
installed_by_us=0
is_installed && fail "$PKG is still installed"
left=0
for p in /usr/share/sevenday-zoo /usr/bin/sevenday-zoo /usr/share/doc/sevenday-zoo "$desktop" "$metainfo"; do
  if [ -e "$p" ]; then
    echo "   left behind: $p" >&2
    left=1
  fi
done
while read -r f; do
  case "$f" in
    */) ;;
    *) if [ -e "$f" ]; then echo "   left behind: $f" >&2; left=1; fi ;;
  esac
done < <(dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|')
[ "$left" -eq 0 ] || fail "files of $PKG are left after apt-get remove"
ok "nothing of $PKG is left"

printf '\npackage_check: all checks passed (%s)\n' "$(basename "$DEB")"
