#!/usr/bin/env bash
# clang-tidy over every source of the tree and the headers they include, with
# the checks of .clang-tidy; fails on any finding. Too slow for the CI budget
# (several minutes per core for the tree), so it runs here on demand:
#   scripts/run-clang-tidy.sh [file regex]
# It needs the build folder's compile_commands.json (scripts/build.sh makes it).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BUILD_DIR:-$top/build}"
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: run scripts/build.sh first" >&2; exit 1; }
tidy="$(command -v run-clang-tidy-14 || command -v run-clang-tidy)"
files="${1:-^$top/(app|bench|cash|clients|core|fiscal|nfce|nfe55|payments|platform|pos|printing|products|settings|tabs|tests|tools)/.*\.cpp$}"
log="$(mktemp /tmp/qv-tidy.XXXXXX)"
trap 'rm -f "$log"' EXIT
"$tidy" -p "$build" -quiet -j "${QV_JOBS:-$(nproc)}" "$files" >"$log" 2>&1 || true
if grep -E '(warning|error): ' "$log" | grep -v '^[0-9]* warnings generated' | sort -u | tee /dev/stderr | grep -q .; then
  echo "clang-tidy: findings above." >&2
  exit 1
fi
echo "clang-tidy: no finding."
