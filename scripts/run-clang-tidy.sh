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
#                                            or one source that includes it,
#                                            directly or through other headers
# The rule behind --changed: a header is checked through one source that
# includes it (the header filter reports the findings placed in the header). A
# source found clean on a commit stays clean while neither the source nor
# .clang-tidy changes; a header found clean stays clean while neither the header
# nor .clang-tidy changes. A change to a header does not send every source that
# includes it through the checks again.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BUILD_DIR:-$top/build}"
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: run scripts/build.sh first" >&2; exit 1; }
# A build in batches (QV_UNITY) lists the batches, not the sources: each
# source gets its batch's command in a database of our own.
database="$(mktemp -d /tmp/qv-tidy-db.XXXXXX)"
trap 'rm -rf "$database"' EXIT
python3 - "$build/compile_commands.json" "$database/compile_commands.json" <<'PY'
import json, re, sys
entries = []
for entry in json.load(open(sys.argv[1])):
    batch = entry["file"]
    if not re.search(r"/Unity/unity_\d+_cxx\.cxx$", batch):
        entries.append(entry)
        continue
    for source in re.findall(r'#include "([^"]+)"', open(batch).read()):
        one = dict(entry, file=source)
        if "command" in one:
            one["command"] = one["command"].replace(batch, source)
        if "arguments" in one:
            one["arguments"] = [a.replace(batch, source) for a in one["arguments"]]
        entries.append(one)
json.dump(entries, open(sys.argv[2], "w"), indent=0)
PY
tidy="$(command -v run-clang-tidy-14 || command -v run-clang-tidy)"
folders='app|bench|cash|clients|core|fiscal|labels|nfce|nfe55|payments|platform|pos|printing|products|settings|tabs|tests|tools'

# One compiled source ($compiled) that includes the header, directly or through
# other headers of the tree, the nearest first; nothing when none does.
includer_of() {
  local -a queue=("$1") next
  local -A seen=(["$1"]=1)
  local header file
  while [ "${#queue[@]}" -gt 0 ]; do
    next=()
    for header in "${queue[@]}"; do
      while read -r file; do
        if [[ "$file" == *.cpp ]]; then
          if grep -Fxq "$top/$file" <<<"$compiled"; then
            echo "$top/$file"
            return
          fi
        elif [ -n "$file" ] && [ -z "${seen[$file]:-}" ]; then
          seen[$file]=1
          next+=("$file")
        fi
      done < <(
        git -C "$top" grep -l -F -e "#include \"$header\"" -- '*.cpp' '*.h' || true
        git -C "$top" grep -l -F -e "#include \"${header##*/}\"" -- ":(glob)${header%/*}/*.cpp" ":(glob)${header%/*}/*.h" || true
      )
    done
    queue=("${next[@]}")
  done
}

# The sources a change touched, one absolute path a line.
changed_sources() {
  local base compiled file header stem includer
  # From where the change left the base, not the base's own later commits.
  base="$(git -C "$top" merge-base "$1" HEAD)"
  compiled="$(python3 -c 'import json,sys; print("\n".join(sorted({e["file"] for e in json.load(open(sys.argv[1]))})))' \
    "$database/compile_commands.json")"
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
    includer="$(includer_of "$header")"
    if [ -n "$includer" ]; then
      echo "$includer"
    else
      echo "clang-tidy: no compiled source includes $header: not checked." >&2
    fi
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

log="$database/tidy.log"
"$tidy" -p "$database" -quiet -j "${QV_JOBS:-$(nproc)}" "$files" >"$log" 2>&1 || true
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
