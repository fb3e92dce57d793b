#!/usr/bin/env bash
# The layer rules, checked on every #include of every .h and .cpp of the program's folders.
#
#   engine/              nothing of ours but itself
#   record/              engine
#   kit/                 engine
#   game folders         engine, record, kit, each other and the build's settings; never a
#   (save app services   backend (platform/*), desktop/, program/ or SDL
#    game areas animals)
#   desktop/             engine and kit
#   platform/sdl, platform/headless, platform/web (the backends)
#                        engine, record, the backends and the build's settings; never a game
#                        folder, kit/, desktop/ or program/
#   program/, web/       anything (they put the program together)
#
# <SDL...> is included only in platform/sdl, platform/web and web/. A quoted include names a
# header from the top of the tree ("engine/stage.h"); one that names no folder of ours is an
# error too. Last, the folders' include graph must have no cycle, except through the upward
# pointers written down below. tests/, bench/, fuzz/ and tools/ stand outside the layers:
# they reach into any of them to test or measure it.
#
# Usage: tools/check_layers.sh [ROOT]   (ROOT: a tree to check, default this one)
# Prints every offence as FILE:LINE: what; exits 1 when there is any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

layers="engine record kit save app services game areas animals desktop platform/sdl platform/headless platform/web program web"

# The upward pointers the game's design has, as "from to" pairs of folders: a child reaches
# the parent that holds it. Every other include points down or sideways without a loop.
allowed_up=(
  "game app"    # the game screen reaches the app root that holds it (to leave for help, the
                # ending or the game over) and the root's info panel
  "areas game"  # an area page and its purchase windows reach their page's game screen (coins,
                # the carousel); the game screen builds the area pages (game -> areas, down)
)

folders=()
for f in $layers; do [ -d "$f" ] && folders+=("$f"); done
files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
[ -n "$files" ] || { echo "check_layers: no sources under $root" >&2; exit 1; }

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

# shellcheck disable=SC2086
status=0
grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' $files |
  awk -v edges="$edges" '
    function layer(path,   p) {
      split(path, p, "/")
      if (p[1] == "platform") return "platform/" p[2]
      return p[1]
    }
    BEGIN {
      game = "save app services game areas animals"
      backends = "platform/sdl platform/headless platform/web"
      n = split(game, g, " "); for (i = 1; i <= n; i++) isGame[g[i]] = 1
      n = split(backends, b, " "); for (i = 1; i <= n; i++) isBackend[b[i]] = 1
      n = split("engine record kit desktop program web " game " " backends, all, " ")
      for (i = 1; i <= n; i++) known[all[i]] = 1
      ok["engine", "engine"] = 1
      ok["record", "record"] = ok["record", "engine"] = 1
      ok["kit", "kit"] = ok["kit", "engine"] = 1
      ok["desktop", "desktop"] = ok["desktop", "engine"] = ok["desktop", "kit"] = 1
      for (s in isGame) {
        for (d in isGame) ok[s, d] = 1
        ok[s, "engine"] = ok[s, "record"] = ok[s, "kit"] = ok[s, "settings"] = 1
      }
      for (s in isBackend) {
        for (d in isBackend) ok[s, d] = 1
        ok[s, "engine"] = ok[s, "record"] = ok[s, "settings"] = 1
      }
      bad = 0
    }
    {
      # FILE:LINE:#include "x" or <x>
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      from = layer(file)
      if (match(text, /<[^>]*>/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header ~ /^SDL/ && from != "platform/sdl" && from != "platform/web" && from != "web") {
          printf "%s:%s: <%s>: SDL belongs to platform/sdl, platform/web and web/ only\n", file, line, header
          bad = 1
        }
        next
      }
      if (!match(text, /"[^"]*"/)) next
      header = substr(text, RSTART + 1, RLENGTH - 2)
      if (header == "build_settings.h") to = "settings"
      else if (header ~ /\//) to = layer(header)
      else to = ""
      if (to != "settings" && !(to in known)) {
        printf "%s:%s: \"%s\" names no folder of ours (headers are named from the top: \"engine/stage.h\")\n", file, line, header
        bad = 1
        next
      }
      if (from == "program" || from == "web") {
        if (to != from && to != "settings") print from, to, file ":" line >> edges
        next
      }
      if (!((from, to) in ok)) {
        printf "%s:%s: \"%s\": %s/ may not include %s\n", file, line, header, from, (to == "settings" ? "the build settings" : to "/")
        bad = 1
        next
      }
      if (to != from && to != "settings") print from, to, file ":" line >> edges
    }
    END { exit bad }
  ' || status=1

# Cycles between folders (among the includes the table allows), once the allowed upward
# pointers are taken out of the graph: each cycle is shown with one include per step.
up=$(printf '%s\n' "${allowed_up[@]}" | sed 's/[[:space:]]*#.*//')
if ! awk -v up="$up" '
    BEGIN { n = split(up, u, "\n"); for (i = 1; i <= n; i++) if (u[i] != "") skip[u[i]] = 1 }
    {
      if (($1 " " $2) in skip) next
      if (!(($1, $2) in where)) { where[$1, $2] = $3; adj[$1] = adj[$1] " " $2; nodes[$1] = nodes[$2] = 1 }
    }
    function visit(v,   i, k, next_, list) {
      color[v] = 1; stack[++depth] = v
      k = split(adj[v], list, " ")
      for (i = 1; i <= k; i++) {
        next_ = list[i]
        if (color[next_] == 1) report(next_)
        else if (!color[next_]) visit(next_)
      }
      color[v] = 2; depth--
    }
    function report(start,   i, j, text) {
      for (i = depth; i > 0 && stack[i] != start; i--) {}
      text = ""
      for (j = i; j <= depth; j++) text = text "  " stack[j] "/ -> " (j < depth ? stack[j + 1] : start) "/   (" where[stack[j], (j < depth ? stack[j + 1] : start)] ")\n"
      printf "folder cycle in the include graph (not one of the upward pointers in tools/check_layers.sh):\n%s", text
      found = 1
    }
    END {
      for (v in nodes) if (!color[v]) visit(v)
      exit found
    }
  ' "$edges"; then
  status=1
fi
if [ "$status" -eq 0 ]; then echo "check_layers: ${#folders[@]} folders, $(printf '%s\n' "$files" | wc -l) files: the layers hold"; fi
exit "$status"
