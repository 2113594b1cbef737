#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy (headers of the tree included);
# fails on any finding. It needs the build folder's compile_commands.json and
# generated headers (scripts/build.sh makes them).
#   scripts/run-clang-tidy.sh [file regex]   every source of the tree (or those
#                                            the regex matches): about 15 s of
#                                            CPU a source, over CI's budget
#   scripts/run-clang-tidy.sh --changed [base]
#                                            what a change touched: each source
#                                            changed since `base` ($QV_TIDY_BASE,
#                                            else the parent commit) and, for
#                                            each changed header, its own source
#                                            or one source that includes it
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BUILD_DIR:-$top/build}"
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: run scripts/build.sh first" >&2; exit 1; }
tidy="$(command -v run-clang-tidy-14 || command -v run-clang-tidy)"
folders='app|bench|cash|clients|core|fiscal|nfce|nfe55|payments|platform|pos|printing|products|settings|tabs|tests|tools'

# The sources a change touched, one absolute path a line.
changed_sources() {
  local base compiled file header stem includer
  # From where the change left the base, not the base's own later commits.
  base="$(git -C "$top" merge-base "$1" HEAD)"
  compiled="$(python3 -c 'import json,sys; print("\n".join(sorted({e["file"] for e in json.load(open(sys.argv[1]))})))' \
    "$build/compile_commands.json")"
  git -C "$top" diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' | grep -E "^($folders)/" | while read -r file; do
    if [[ "$file" == *.cpp ]]; then
      grep -Fx "$top/$file" <<<"$compiled" || true
      continue
    fi
    header="$file"
    stem="${header%.h}"
    if grep -Fxq "$top/$stem.cpp" <<<"$compiled"; then
      echo "$top/$stem.cpp"
      continue
    fi
    includer="$(git -C "$top" grep -l -F "#include \"$header\"" -- '*.cpp' | head -n 1 || true)"
    [ -n "$includer" ] && grep -Fx "$top/$includer" <<<"$compiled" || true
  done | sort -u
}

if [ "${1:-}" = "--changed" ]; then
  base="${2:-${QV_TIDY_BASE:-}}"
  if [ -z "$base" ]; then
    git -C "$top" rev-parse -q --verify HEAD~1 >/dev/null || { echo "clang-tidy: no parent commit to compare with."; exit 0; }
    base=HEAD~1
  fi
  mapfile -t sources < <(changed_sources "$base")
  if [ "${#sources[@]}" -eq 0 ]; then
    echo "clang-tidy: the change since $base touches no source of the tree."
    exit 0
  fi
  echo "clang-tidy: ${#sources[@]} source(s) touched since $base."
  files="^($(printf '%s\n' "${sources[@]}" | sed 's/[.[\*^$+?(){}|]/\\&/g' | paste -sd'|'))$"
else
  files="${1:-^$top/($folders)/.*\.cpp$}"
fi

log="$(mktemp /tmp/qv-tidy.XXXXXX)"
trap 'rm -f "$log"' EXIT
"$tidy" -p "$build" -quiet -j "${QV_JOBS:-$(nproc)}" "$files" >"$log" 2>&1 || true
# Printed with >&2 rather than through tee /dev/stderr: opening that path
# truncates a log file the caller sent standard error to.
all="$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | grep -v '^[0-9]* warnings generated' | sort -u || true)"
# A finding placed inside an installed library's header (the analyser's model
# of how Qt's timers or Google Benchmark's registration own what they are
# given) is shown but does not fail the run: the faults that count are in the
# tree's own files.
findings="$(grep -E "^$top/" <<<"$all" || true)"
outside="$(grep -vE "^$top/" <<<"$all" || true)"
if [ -n "$outside" ]; then
  echo "$outside" >&2
  echo "clang-tidy: the findings above lie in installed libraries' headers and are not counted." >&2
fi
if [ -n "$findings" ]; then
  echo "$findings" >&2
  echo "clang-tidy: findings above." >&2
  exit 1
fi
echo "clang-tidy: no finding."
