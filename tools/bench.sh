#!/usr/bin/env bash
# The game's costs in one table: logic per frame, software drawing per frame and texture
# uploads, idle CPU of the real window under Xvfb (shown and minimised), start-up time, peak
# memory, and seven game days headless. Builds the Release benchmarks first.
#
# Usage: tools/bench.sh [--quick] [--build DIR]
#   --quick      shorter runs (a smoke test of the script; the numbers are rougher)
#   --build DIR  the build directory (default: $ZOO_BENCH_BUILD or /tmp/build-perf)
#
# Needs Debian packages (installed with apt-get when missing, as root or with sudo):
# xvfb, xdotool, time, libbenchmark-dev, and the game's own build dependencies
# (tools/install_deps.sh). Prints the table on stdout, progress on stderr. Exit code 0 when
# every measurement was taken (goals missed are shown in the table, not as a failure).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZOO_BENCH_BUILD:-/tmp/build-perf}
quick=0
window_run=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --build) build=${2:?--build needs a directory}; shift ;;
    --window-run) window_run=1 ;;  # internal: the window measurements, run inside Xvfb
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if [ "$quick" = 1 ]; then
  idle_s=5; hidden_s=5; startup_runs=3; bench_reps=1; min_time=0.1; week_rate=2
else
  idle_s=20; hidden_s=20; startup_runs=7; bench_reps=3; min_time=0.5; week_rate=2
fi

say() { echo "bench: $*" >&2; }

# ---------------------------------------------------------------------------------------------
# The window measurements (this script again, inside xvfb-run). Writes key=value lines.
# ---------------------------------------------------------------------------------------------
if [ "$window_run" = 1 ]; then
  out=${ZOO_BENCH_OUT:?}
  work=${ZOO_BENCH_WORK:?}
  game="$build/sevenday-zoo"
  tick=$(getconf CLK_TCK)
  export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
  # A full zoo (all fifteen areas at tier 5, no deadline) that opens on its home page.
  fresh_save() {
    rm -rf "$work/save"
    local now sets=()
    now=$(date +%s)
    sets=(ft=true cflag=true oldtime="$now" tim4="$now" gest=1000000000 coin=1000000000000)
    for n in $(seq 1 15); do sets+=("ani${n}Lv=201" "ani${n}ber=5"); done
    local args=()
    for s in "${sets[@]}"; do args+=(--save-set "$s"); done
    "$game" --save-dir "$work/save" "${args[@]}" >/dev/null
  }
  cpu_ticks() {  # utime + stime of a process (all its threads), in clock ticks
    local stat rest
    stat=$(cat "/proc/$1/stat")
    rest=${stat##*) }
    set -- $rest
    echo $(( ${12} + ${13} ))
  }
  now_ns() { date +%s%N; }
  # Percent of one core the process uses over the next $2 seconds.
  cpu_percent() {
    local pid=$1 secs=$2 c0 c1 t0 t1
    c0=$(cpu_ticks "$pid"); t0=$(now_ns)
    sleep "$secs"
    c1=$(cpu_ticks "$pid"); t1=$(now_ns)
    awk -v c="$((c1 - c0))" -v hz="$tick" -v ns="$((t1 - t0))" 'BEGIN { printf "%.2f", 100 * (c / hz) / (ns / 1e9) }'
  }
  wait_window() {
    local pid=$1 wid=""
    for _ in $(seq 1 100); do
      wid=$(xdotool search --pid "$pid" 2>/dev/null | tail -1 || true)
      [ -n "$wid" ] && break
      sleep 0.1
    done
    echo "$wid"
  }
  visible() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -qx "$2"; }

  # Start-up: exec to the first presented frame, several runs. The launcher notes the wall
  # clock just before exec; the game prints its wall clock at the first present.
  fresh_save
  : >"$work/startup.txt"
  for run in $(seq 1 "$startup_runs"); do
    log="$work/start-$run.log"
    (
      echo "$(now_ns)" >"$work/t0"
      exec env ZOO_REPORT_STARTUP=1 "$game" --save-dir "$work/save" --scale 1
    ) 2>"$log" &
    pid=$!
    for _ in $(seq 1 100); do
      grep -q "first frame after" "$log" 2>/dev/null && break
      sleep 0.1
    done
    line=$(grep "first frame after" "$log" || true)
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -n "$line" ]; then
      t0=$(cat "$work/t0")
      wall=$(sed -n 's/.*wall clock \([0-9.]*\) ms.*/\1/p' <<<"$line")
      own=$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' <<<"$line")
      awk -v w="$wall" -v t="$t0" -v o="$own" 'BEGIN { printf "%.1f %s\n", w - t / 1e6, o }' >>"$work/startup.txt"
    fi
  done
  if [ -s "$work/startup.txt" ]; then
    sort -n "$work/startup.txt" | awk '{ a[NR] = $1; b[NR] = $2 } END {
      m = int((NR + 1) / 2); printf "startup_ms=%.0f\nstartup_own_ms=%s\nstartup_runs=%d\nstartup_min_ms=%.0f\nstartup_max_ms=%.0f\n", a[m], b[m], NR, a[1], a[NR] }' >>"$out"
  fi

  # The peer: a Debian-packaged SDL2 2D game's menu (854 x 480, software renderer) in an Xvfb
  # of its own, measured over the same seconds as our window, so both see the same machine.
  peer_pid=""
  start_peer() {
    peer_pid=""
    local peer
    peer=$(command -v planetblupi || echo /usr/games/planetblupi)
    [ -x "$peer" ] || return 0
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$peer" -f off -r software \
      >"$work/peer.log" 2>&1 &
    local runner=$!
    for _ in $(seq 1 100); do
      peer_pid=$(pgrep -f -n "^$peer " || true)
      [ -n "$peer_pid" ] && break
      sleep 0.05
    done
    peer_runner=$runner
  }
  stop_peer() {
    [ -n "$peer_pid" ] && kill -TERM "$peer_pid" 2>/dev/null
    [ -n "${peer_runner:-}" ] && wait "$peer_runner" 2>/dev/null
    peer_pid=""
    peer_runner=""
  }
  # Percent of a core for two processes over the same $3 seconds: "ours peer".
  cpu_pair() {
    local a=$1 b=$2 secs=$3 a0 a1 b0 b1 t0 t1
    a0=$(cpu_ticks "$a"); b0=$(cpu_ticks "$b"); t0=$(now_ns)
    sleep "$secs"
    a1=$(cpu_ticks "$a"); b1=$(cpu_ticks "$b"); t1=$(now_ns)
    awk -v a="$((a1 - a0))" -v b="$((b1 - b0))" -v hz="$tick" -v ns="$((t1 - t0))" \
      'BEGIN { printf "%.2f %.2f", 100 * (a / hz) / (ns / 1e9), 100 * (b / hz) / (ns / 1e9) }'
  }

  # One run of the window at a pixel scale, under GNU time: the home page at rest (the peer
  # measured beside it), minimised (scale 1), a tour of all sixteen pages, the last area page
  # at rest, its level-up window open at rest; the peak memory of it all.
  session() {
    local scale=$1 tag=$2 timer pid wid how pair
    fresh_save
    /usr/bin/time -v -o "$work/time-$tag.txt" "$game" --save-dir "$work/save" --scale "$scale" 2>"$work/game-$tag.log" &
    timer=$!
    pid=""
    for _ in $(seq 1 100); do
      pid=$(pgrep -P "$timer" | head -1 || true)
      [ -n "$pid" ] && break
      sleep 0.05
    done
    wid=$([ -n "$pid" ] && wait_window "$pid" || true)
    if [ -z "$pid" ] || [ -z "$wid" ]; then
      echo "window_error=no window at scale $scale" >>"$out"
      cat "$work/game-$tag.log" >&2
      [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null
      wait "$timer" 2>/dev/null || true
      return 0
    fi
    start_peer
    sleep 10  # boot screen, splash, the welcome-back message (5 s) and its fade; the peer's menu shows
    if [ -n "$peer_pid" ] && [ -d "/proc/$peer_pid" ]; then
      pair=$(cpu_pair "$pid" "$peer_pid" "$idle_s")
      echo "idle_cpu_$tag=${pair% *}" >>"$out"
      echo "peer_cpu_$tag=${pair#* }" >>"$out"
    else
      echo "idle_cpu_$tag=$(cpu_percent "$pid" "$idle_s")" >>"$out"
    fi
    stop_peer
    echo "idle_seconds=$idle_s" >>"$out"

    if [ "$tag" = s100 ]; then
      xdotool windowminimize "$wid" 2>/dev/null || true
      sleep 1
      how=minimize
      if visible "$pid" "$wid"; then
        # No window manager under Xvfb: unmapping gives SDL the same hidden event.
        xdotool windowunmap "$wid"
        how=unmap
        sleep 1
      fi
      sleep 1
      echo "hidden_how=$how" >>"$out"
      echo "hidden_cpu=$(cpu_percent "$pid" "$hidden_s")" >>"$out"
      echo "hidden_seconds=$hidden_s" >>"$out"
      # The peak so far: start-up, the home page shown and minimised.
      hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
      [ -n "$hwm" ] && echo "peak_rss_home_kb=$hwm" >>"$out"
      if [ "$how" = unmap ]; then xdotool windowmap "$wid"; else xdotool windowactivate "$wid" 2>/dev/null || true; fi
      sleep 1.5
    fi

    for _ in $(seq 1 15); do  # every page once: every picture loaded
      xdotool key --window "$wid" Right
      sleep 0.6
    done
    sleep 3
    echo "idle_area_$tag=$(cpu_percent "$pid" "$idle_s")" >>"$out"
    # The level-up button of the area page (stage 42..304 x 680..784).
    xdotool mousemove --window "$wid" "$(awk -v s="$scale" 'BEGIN { printf "%d", 173 * s }')" \
      "$(awk -v s="$scale" 'BEGIN { printf "%d", 732 * s }')" click 1
    sleep 3
    echo "idle_levelup_$tag=$(cpu_percent "$pid" "$idle_s")" >>"$out"
    kill -TERM "$pid"
    wait "$timer" 2>/dev/null || true
    rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): *\([0-9]*\).*/\1/p' "$work/time-$tag.txt")
    [ -n "$rss_kb" ] && echo "peak_rss_kb_$tag=$rss_kb" >>"$out"
    return 0
  }
  session 1 s100
  session 1.5 s150
  exit 0
fi

# ---------------------------------------------------------------------------------------------
# What the measurements need.
# ---------------------------------------------------------------------------------------------
need=()
command -v xvfb-run >/dev/null 2>&1 || need+=(xvfb)
command -v xdotool >/dev/null 2>&1 || need+=(xdotool)
[ -x /usr/bin/time ] || need+=(time)
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" || need+=(libbenchmark-dev)
command -v pgrep >/dev/null 2>&1 || need+=(procps)
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
  elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "bench: missing ${need[*]}; run as root or install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi
if [ -x "$root/tools/install_deps.sh" ]; then "$root/tools/install_deps.sh" >&2 || say "tools/install_deps.sh failed; building with what is installed"; fi

# ---------------------------------------------------------------------------------------------
# Build.
# ---------------------------------------------------------------------------------------------
say "building the Release benchmarks in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZOO_BUILD_BENCH=ON -DZOO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target zoo_bench zoo_draw_bench zoo_week sevenday-zoo >/dev/null

work=$(mktemp -d /tmp/zoo-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
results="$work/results.txt"
: >"$results"

# ---------------------------------------------------------------------------------------------
# Google Benchmark: logic and drawing. Median of the repetitions; times in microseconds.
# ---------------------------------------------------------------------------------------------
gbench() {
  local exe=$1
  local args=(--benchmark_color=false --benchmark_min_time="$min_time")
  if [ "$bench_reps" -gt 1 ]; then
    args+=(--benchmark_repetitions="$bench_reps" --benchmark_report_aggregates_only=true)
  fi
  "$exe" "${args[@]}" 2>/dev/null | awk -v reps="$bench_reps" '
    function us(v, unit) { return unit == "ns" ? v / 1000 : unit == "ms" ? v * 1000 : unit == "s" ? v * 1e6 : v }
    function num(s,   m) {  # counters may read 1.2k or 3.4m
      m = 1
      if (s ~ /k$/) { m = 1e3; sub(/k$/, "", s) } else if (s ~ /M$/) { m = 1e6; sub(/M$/, "", s) }
      else if (s ~ /m$/) { m = 1e-3; sub(/m$/, "", s) } else if (s ~ /u$/) { m = 1e-6; sub(/u$/, "", s) }
      return s * m
    }
    /^BM_/ {
      name = $1
      if (reps > 1) { if (name !~ /_median$/) next; sub(/_median$/, "", name) }
      gsub(/\//, "_", name)
      printf "%s.us=%.3f\n", name, us($2, $3)
      for (i = 6; i <= NF; i++) if ($i ~ /=/) { split($i, kv, "="); printf "%s.%s=%g\n", name, kv[1], num(kv[2]) }
    }'
}
say "logic benchmarks"
gbench "$build/bench/zoo_bench" >>"$results"
say "drawing benchmarks (software renderer)"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy gbench "$build/bench/zoo_draw_bench" >>"$results"

# ---------------------------------------------------------------------------------------------
# The real window under Xvfb.
# ---------------------------------------------------------------------------------------------
say "the window under Xvfb: start-up x$startup_runs, idle ${idle_s}s, minimised ${hidden_s}s, page tour"
ZOO_BENCH_OUT="$results" ZOO_BENCH_WORK="$work" \
  xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" --window-run --build "$build" \
  $([ "$quick" = 1 ] && echo --quick) || say "the window measurements failed"

# ---------------------------------------------------------------------------------------------
# Seven game days headless.
# ---------------------------------------------------------------------------------------------
for zoo in new full; do
  say "seven game days headless ($zoo zoo, $week_rate frames a second)"
  line=$("$build/bench/zoo_week" --frame-rate "$week_rate" --zoo "$zoo" || true)
  wall=$(sed -n 's/.*wall_s=\([0-9.]*\).*/\1/p' <<<"$line")
  state=$(sed -n 's/.*root=\([a-z?]*\).*/\1/p' <<<"$line")
  [ -n "$wall" ] && echo "week_$zoo.s=$wall" >>"$results" && echo "week_$zoo.root=$state" >>"$results"
done

# Seven game days through the command line, as a check outside the project runs it.
cli_save=$(mktemp -d /tmp/zoo-bench-cli-XXXXXX)
for zoo in new full; do
  rm -rf "$cli_save/$zoo"
  sets=(--save-set ft=true)
  if [ "$zoo" = full ]; then
    sets+=(--save-set cflag=true --save-set oldtime=1700000000 --save-set tim4=1700000000 --save-set gest=1000000000 --save-set coin=1000000000000)
    for n in $(seq 1 15); do sets+=(--save-set "ani${n}Lv=201" --save-set "ani${n}ber=5"); done
  fi
  "$build/sevenday-zoo" --save-dir "$cli_save/$zoo" "${sets[@]}" >/dev/null
  say "seven game days through the command line ($zoo zoo, --fps $week_rate)"
  t0=$(date +%s%N)
  if SDL_AUDIODRIVER=dummy "$build/sevenday-zoo" --headless --fps "$week_rate" --clock-start 1700000000000 \
      --save-dir "$cli_save/$zoo" --seconds 604860 --dump "$cli_save/$zoo.json" >/dev/null; then
    t1=$(date +%s%N)
    echo "cli_week_$zoo.s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')" >>"$results"
    echo "cli_week_$zoo.root=$(sed -n 's/.*"rootState": "\([a-z]*\)".*/\1/p' "$cli_save/$zoo.json")" >>"$results"
  fi
done
rm -rf "$cli_save"

# ---------------------------------------------------------------------------------------------
# The table.
# ---------------------------------------------------------------------------------------------
get() { sed -n "s/^$1=//p" "$results" | tail -1; }
rows=()
failed=0
# row NAME VALUE(empty: not measured) UNIT GOAL-TEXT CHECK(awk condition on v, or "-")
row() {
  local name=$1 value=$2 unit=$3 goal=$4 check=$5 shown met
  if [ -z "$value" ]; then
    shown="not measured"; met="?"; failed=1
  else
    shown="$value${unit:+ $unit}"
    if [ "$check" = "-" ]; then
      met="-"
    elif awk -v v="$value" "BEGIN { exit !($check) }"; then
      met="yes"
    else
      met="NO"
    fi
  fi
  rows+=("$name|$shown|$goal|$met")
}
# row2 NAME VALUE1 VALUE2 UNIT GOAL-TEXT CHECK: two measurements in one row, the goal for both
row2() {
  local name=$1 a=$2 b=$3 unit=$4 goal=$5 check=$6 met
  if [ -z "$a" ] || [ -z "$b" ]; then
    rows+=("$name|not measured|$goal|?"); failed=1; return
  fi
  if [ "$check" = "-" ]; then met="-"
  elif awk -v v="$a" "BEGIN { exit !($check) }" && awk -v v="$b" "BEGIN { exit !($check) }"; then met="yes"
  else met="NO"; fi
  rows+=("$name|$a / $b${unit:+ $unit}|$goal|$met")
}
fmt() { [ -n "$1" ] && awk -v v="$1" -v d="$2" 'BEGIN { printf "%.*f", d, v }' || true; }
ms() { [ -n "$1" ] && awk -v v="$1" 'BEGIN { printf "%.2f", v / 1000 }' || true; }

row "Logic: one game frame, all areas tier 5 (BM_GameFrame)" "$(fmt "$(get BM_GameFrame.us)" 1)" "µs" "≤ 50 µs" "v <= 50"
row "Logic: one second's tick (BM_Tick)" "$(fmt "$(get BM_Tick.us)" 1)" "µs" "≤ 50 µs" "v <= 50"
row "Draw: home page, software, 640×960 (BM_DrawHome)" "$(ms "$(get BM_DrawHome.us)")" "ms" "≤ 5 ms" "v <= 5"
row "Draw: area 3 at tier 5 (BM_DrawArea3)" "$(ms "$(get BM_DrawArea3.us)")" "ms" "≤ 5 ms" "v <= 5"
row "Frame + draw, game running: home (BM_DrawHomeLive)" "$(ms "$(get BM_DrawHomeLive.us)")" "ms" "≤ 5 ms" "v <= 5"
row "Frame + draw, game running: area 3 (BM_DrawArea3Live)" "$(ms "$(get BM_DrawArea3Live.us)")" "ms" "≤ 5 ms" "v <= 5"
row "Frame + draw of what changed, home (BM_DrawHomeLivePartial)" "$(ms "$(get BM_DrawHomeLivePartial.us)")" "ms" "≤ 5 ms" "v <= 5"
row "Frame + draw of what changed, area 3 (BM_DrawArea3LivePartial)" "$(ms "$(get BM_DrawArea3LivePartial.us)")" "ms" "≤ 5 ms" "v <= 5"
row "Share of the target redrawn per frame, home / area 3 (partial)" "$(fmt "$(get BM_DrawHomeLivePartial.redrawn_share)" 3) / $(fmt "$(get BM_DrawArea3LivePartial.redrawn_share)" 3)" "" "info" "-"
# The window's frame at every pixel scale: stage drawn into the window, boxes sent.
for sc in 100 125 150 200 300; do
  label=$(awk -v s="$sc" 'BEGIN { printf "%g", s / 100 }')
  hw=$(ms "$(get "BM_WindowFrame_home_whole_s$sc.us")")
  aw=$(ms "$(get "BM_WindowFrame_area3_whole_s$sc.us")")
  hp=$(ms "$(get "BM_WindowFrame_home_partial_s$sc.us")")
  ap=$(ms "$(get "BM_WindowFrame_area3_partial_s$sc.us")")
  if [ "$sc" = 150 ]; then
    row "Window frame, whole, home, scale $label (BM_WindowFrame/home_whole_s$sc)" "$hw" "ms" "≤ 3 ms" "v <= 3"
    row "Window frame, whole, area 3, scale $label" "$aw" "ms" "≤ 5 ms" "v <= 5"
  else
    row2 "Window frame, whole, home / area 3, scale $label (BM_WindowFrame/…_whole_s$sc)" "$hw" "$aw" "ms" "≤ 5 ms" "v <= 5"
  fi
  row2 "Window frame, what changed, home / area 3, scale $label (…_partial_s$sc)" "$hp" "$ap" "ms" "≤ 5 ms" "v <= 5"
  row "Share of the window sent per frame at rest, home / area 3, scale $label" \
    "$(fmt "$(get "BM_WindowFrame_home_partial_s$sc.presented_share")" 3) / $(fmt "$(get "BM_WindowFrame_area3_partial_s$sc.presented_share")" 3)" "" "info" "-"
done
unchanged=$(awk -v a="$(get BM_DrawHome.uploads_unchanged)" -v b="$(get BM_DrawArea3.uploads_unchanged)" \
  -v c="$(get BM_DrawHomeLive.uploads_unchanged)" -v d="$(get BM_DrawArea3Live.uploads_unchanged)" \
  'BEGIN { if (a == "" || b == "" || c == "" || d == "") exit; printf "%g", a + b + c + d }')
row "Uploads per frame with unchanged texts (pictures + texts; 4 benchmarks)" "$unchanged" "" "0" "v == 0"
made=$(awk -v c="$(get BM_DrawHomeLive.textures_made_unchanged)" -v d="$(get BM_DrawArea3Live.textures_made_unchanged)" \
  'BEGIN { if (c == "" || d == "") exit; printf "%.4f", (c + d) / 2 }')
row "All textures made per frame with unchanged texts (incl. shapes; live)" "$made" "" "info" "-"
row "Uploads per frame, texts changing every frame (home)" "$(fmt "$(get BM_DrawHomeTextsEveryFrame.uploads)" 2)" "" "info" "-"
hidden_how=$(get hidden_how)
for sc in 100 150; do
  label=$(awk -v s="$sc" 'BEGIN { printf "%g", s / 100 }')
  ours=$(get "idle_cpu_s$sc"); peer=$(get "peer_cpu_s$sc")
  row "Idle CPU, window on the home page, scale $label, $(get idle_seconds) s, software renderer" "$ours" "% of a core" "≤ 3 %" "v <= 3"
  ratio=$(awk -v a="$ours" -v b="$peer" 'BEGIN { if (a == "" || b == "" || b <= 0) exit; printf "%.2f", a / b }')
  row "… ours ÷ the peer's menu over the same seconds (the peer: ${peer:-?} % of a core)" "$ratio" "×" "≤ 1.5 ×" "v <= 1.5"
done
row "Idle CPU, an area page at rest, scale 1.5 (scale 1: $(get idle_area_s100) %)" "$(get idle_area_s150)" "% of a core" "≤ 3 %" "v <= 3"
row "Idle CPU, its level-up window open, scale 1.5 (scale 1: $(get idle_levelup_s100) %)" "$(get idle_levelup_s150)" "% of a core" "≤ 3 %" "v <= 3"
row "CPU while minimised (${hidden_how:-?}), $(get hidden_seconds) s" "$(get hidden_cpu)" "% of a core" "≤ 0.1 %" "v <= 0.1"
row "Start-up: exec to first presented frame, scale 1, median of $(get startup_runs)" "$(get startup_ms)" "ms" "≤ 100 ms" "v <= 100"
mb() { [ -n "$1" ] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }' || true; }
row "Peak resident memory: start-up, home page shown and minimised, scale 1 (VmHWM)" "$(mb "$(get peak_rss_home_kb)")" "MB" "≤ 60 MB" "v <= 60"
row "Peak resident memory after visiting all 16 pages, scale 1 (GNU time -v)" "$(mb "$(get peak_rss_kb_s100)")" "MB" "≤ 60 MB" "v <= 60"
row "Peak resident memory after visiting all 16 pages, scale 1.5 (GNU time -v)" "$(mb "$(get peak_rss_kb_s150)")" "MB" "≤ 60 MB" "v <= 60"
row "Seven game days headless, $week_rate fps: new game to $(get week_new.root)" "$(get week_new.s)" "s" "≤ 60 s" "v <= 60"
row "Seven game days headless, $week_rate fps: full zoo (tier 5 everywhere)" "$(get week_full.s)" "s" "≤ 60 s" "v <= 60"
row "Seven game days, command line --headless --fps $week_rate: new game to $(get cli_week_new.root)" "$(get cli_week_new.s)" "s" "info" "-"
row "Seven game days, command line --headless --fps $week_rate: full zoo" "$(get cli_week_full.s)" "s" "≤ 20 s" "v <= 20"

{
  echo "| measurement | measured | goal | met? |"
  echo "|---|---|---|---|"
  for r in "${rows[@]}"; do
    IFS='|' read -r a b c d <<<"$r"
    echo "| $a | $b | $c | $d |"
  done
}
if [ -n "$(get startup_ms)" ]; then
  echo
  echo "Start-up runs: min $(get startup_min_ms) ms, max $(get startup_max_ms) ms; the game's own count (kernel start time, 10 ms ticks): $(get startup_own_ms) ms."
fi
exit "$failed"
