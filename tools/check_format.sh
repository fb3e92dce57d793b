#!/usr/bin/env bash
# Checks that our C++ sources keep the style of .clang-format; changes nothing. Lists each file
# whose formatting differs (clang-format's own warnings), and exits 1 when there is any.
# Usage: tools/check_format.sh [FILE...]   (default: every .h and .cpp of the tree)
# To reformat a file in place: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.h' -o -name '*.cpp' \) -print)
fi
status=0
for f in "${files[@]}"; do
  clang-format --style=file --dry-run -Werror "$f" 2>/dev/null >/dev/null || { echo "check_format: $f differs from .clang-format"; status=1; }
done
[ "$status" -eq 0 ] && echo "check_format: ${#files[@]} files keep the style"
exit "$status"
