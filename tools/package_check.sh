#!/usr/bin/env bash
# Builds the Debian package with Debian's hardening flags, checks it with lintian and
# hardening-check, installs it with apt on this machine, runs the installed program (--version
# and a headless screenshot), validates the installed launcher and metainfo, then removes the
# package and checks that nothing of it is left. Exits non-zero on any failure.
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
bash "$ROOT/tools/install_deps.sh" play
need=()
for p in dpkg-dev desktop-file-utils appstream file lintian devscripts man-db; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
for t in cmake cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags desktop-file-validate appstreamcli file lintian \
  hardening-check; do
  command -v "$t" >/dev/null || fail "$t is not installed"
done
ok "cmake, cpack, dpkg-shlibdeps, dpkg-buildflags, desktop-file-validate, appstreamcli, lintian, hardening-check"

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
REVISION="$(sed -nE 's/^set\(ZOO_DEBIAN_REVISION "([0-9]+)"\)/\1/p' "$SRC/cmake/install.cmake")"
[ -n "$REVISION" ] || fail "no ZOO_DEBIAN_REVISION in cmake/install.cmake"
DEB_VERSION="$VERSION-$REVISION"
ok "version $VERSION, package version $DEB_VERSION"

# --- build and package -------------------------------------------------------------------------
step "build ($BUILD)"
# Debian's flags, all hardening on: stack protector, fortify, format checks, read-only
# relocations, immediate binding, PIE. CMake reads no CPPFLAGS, so they go with the C++ flags.
# The build type adds no flags of its own: these are the package's flags.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
CXXFLAGS_DEB="$(flags CPPFLAGS) $(flags CXXFLAGS)"
# Stack clash protection: what newer dpkg-buildflags add with hardening=+all (Debian 12's does not
# yet). Control-flow protection is not checked: Debian 12's start files (crt1.o and the like)
# carry no IBT marking, so the linker leaves it off any program, even one built with
# -fcf-protection, and hardening-check never finds it here.
case "$CXXFLAGS_DEB" in *-fstack-clash-protection*) ;; *) CXXFLAGS_DEB+=" -fstack-clash-protection" ;; esac
HARDENING_SKIP=(--nocfprotection)
LDFLAGS_DEB="$(flags LDFLAGS)"
echo "   CXXFLAGS: $CXXFLAGS_DEB"
echo "   LDFLAGS:  $LDFLAGS_DEB"
cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=None -DZOO_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS_DEB" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS_DEB" \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log" >&2; fail "cmake configure"; }
cmake --build "$BUILD" -j"$JOBS" --target sevenday-zoo >"$WORK/build.log" 2>&1 ||
  { tail -40 "$WORK/build.log" >&2; fail "build"; }
ok "sevenday-zoo built"

step "package"
rm -f "$BUILD"/${PKG}_*.deb
(cd "$BUILD" && cpack -G DEB) >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack"; }
debs=("$BUILD"/${PKG}_"$DEB_VERSION"_*.deb)
[ -f "${debs[0]}" ] || fail "no ${PKG}_${DEB_VERSION}_*.deb in $BUILD"
DEB="${debs[0]}"
dpkg-deb -I "$DEB" control
[ "$(dpkg-deb -f "$DEB" Package)" = "$PKG" ] || fail "package name"
[ "$(dpkg-deb -f "$DEB" Version)" = "$DEB_VERSION" ] || fail "package version"
[ "$(dpkg-deb -f "$DEB" Section)" = "games" ] || fail "package section"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libcurl4; do
  dpkg-deb -f "$DEB" Depends | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends lacks $lib"
done
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/contents"
ICON_SIZES=(16 24 32 48 64 128 256 512)
icon_dirs=()
for s in "${ICON_SIZES[@]}"; do icon_dirs+=("/usr/share/icons/hicolor/${s}x${s}/apps/$APP_ID.png"); done
for f in /usr/games/sevenday-zoo \
  /usr/share/sevenday-zoo/assets/fonts/zoo-sans.otf /usr/share/sevenday-zoo/assets/bgm5.mp3 \
  "/usr/share/applications/$APP_ID.desktop" "/usr/share/metainfo/$APP_ID.metainfo.xml" \
  "${icon_dirs[@]}" "/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
  /usr/share/man/man6/sevenday-zoo.6.gz /usr/share/lintian/overrides/sevenday-zoo \
  /usr/share/doc/sevenday-zoo/{copyright,OFL-fonts.txt,OFL-emoji.txt,ASSETS.md,changelog.Debian.gz} \
  /usr/share/doc/sevenday-zoo/{install,save-format,headless-driver}.md; do
  grep -qxF "$f" "$WORK/contents" || fail "the package lacks $f"
done
outside="$(grep -Ev '^/usr/$|^/usr/(games|share)(/|$)' "$WORK/contents" || true)"
if [ -n "$outside" ]; then
  echo "$outside" >&2
  fail "the package holds files outside /usr/games and /usr/share"
fi
# Documents live in the doc folder only, not a second time among the assets.
dup="$(grep -E '^/usr/share/sevenday-zoo/.*(\.md|OFL\.txt|LICENSE)$' "$WORK/contents" || true)"
[ -z "$dup" ] || { echo "$dup" >&2; fail "documents among the assets"; }
ok "$(basename "$DEB"): $(grep -c '[^/]$' "$WORK/contents") files, $(du -h "$DEB" | cut -f1)"

# --- lintian and hardening ---------------------------------------------------------------------
step "lintian"
# Errors fail; so does any warning: the ones lintian is to let pass are overridden in the package
# (packaging/lintian-overrides), each with its reason. Info and pedantic notes are shown.
# Lintian exits 1 for errors and 2 when it could not check at all.
lrc=0
lintian -i -E --pedantic --color never "$DEB" >"$WORK/lintian.log" 2>&1 || lrc=$?
{ grep -v 'running with root privileges' "$WORK/lintian.log" || true; } | sed 's/^/   /'
[ "$lrc" -le 1 ] || fail "lintian could not check the package (exit $lrc)"
if grep -Eq '^[EW]: ' "$WORK/lintian.log"; then
  fail "lintian reports errors or warnings (above)"
fi
[ "$lrc" -eq 0 ] || fail "lintian failed (exit $lrc)"
ok "lintian -i -E --pedantic: no error, no warning ($(grep -c '^[IPX]: ' "$WORK/lintian.log" || true) notes)"

step "hardening"
mkdir -p "$WORK/unpacked"
dpkg-deb -x "$DEB" "$WORK/unpacked"
hrc=0
hardening-check "${HARDENING_SKIP[@]}" "$WORK/unpacked/usr/games/sevenday-zoo" >"$WORK/hardening.log" 2>&1 || hrc=$?
sed 's/^/   /' "$WORK/hardening.log"
[ "$hrc" -eq 0 ] || fail "hardening-check: the program lacks hardening (above)"
ok "hardening-check: PIE, stack protector, fortify, relro, immediate binding"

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
[ -x /usr/games/sevenday-zoo ] || fail "/usr/games/sevenday-zoo is missing"
out="$(cd / && /usr/games/sevenday-zoo --version)" || fail "sevenday-zoo --version"
printf '%s\n' "$out" | sed 's/^/   /'
first="$(printf '%s\n' "$out" | head -1)"
[ "$first" = "sevenday-zoo $VERSION" ] || fail "--version printed '$first', expected 'sevenday-zoo $VERSION'"
man -l /usr/share/man/man6/sevenday-zoo.6.gz >/dev/null 2>&1 || fail "the man page does not format"
ok "man page formats"

shot="$WORK/screenshot.png"
mkdir -p "$WORK/home"
(cd / && HOME="$WORK/home" SDL_AUDIODRIVER=dummy /usr/games/sevenday-zoo --headless \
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
  /usr/games/sevenday-zoo --save-dir "$save" --save-set ft=true >/dev/null ||
    fail "save tool (--save-set ft=true)"
  rc=0
  (cd / && HOME="$WORK/home" SDL_AUDIODRIVER=dummy xvfb-run -a \
    timeout 6 /usr/games/sevenday-zoo --save-dir "$save") >"$WORK/window.log" 2>&1 || rc=$?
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
grep -qx "Name=Seven-Day Zoo" "$desktop" && grep -qx "Name\[zh_CN\]=七日动物园" "$desktop" ||
  fail "the launcher's names: Name=Seven-Day Zoo and Name[zh_CN]=七日动物园"
grep -q "<name>Seven-Day Zoo</name>" "$metainfo" && grep -q '<name xml:lang="zh-CN">七日动物园</name>' "$metainfo" ||
  fail "the metainfo's names: Seven-Day Zoo, and 七日动物园 for zh-CN"
for s in "${ICON_SIZES[@]}"; do
  f="/usr/share/icons/hicolor/${s}x${s}/apps/$APP_ID.png"
  file "$f" | grep -q "PNG image data, $s x $s," || fail "$f is not a ${s}x${s} PNG"
done
ok "icons ${ICON_SIZES[*]} and scalable"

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
for p in /usr/share/sevenday-zoo /usr/games/sevenday-zoo /usr/share/doc/sevenday-zoo "$desktop" "$metainfo" \
  /usr/share/man/man6/sevenday-zoo.6.gz; do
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
