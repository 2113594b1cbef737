#!/usr/bin/env bash
# Runs every test program of a build folder (test-programs.txt) once as a
# whole, $QV_TEST_JOBS at a time, the largest programs first so that the
# long ones do not start last. This is the full suite: every case of every
# program runs, in the order of its file, and a test that leaves state behind
# (a quit request, a dialog responder, a setting) breaks a later one.
# When a program fails, each case that failed (or was running when it
# stopped) runs again alone, to tell a fault of the case from a dependence on
# the cases before it. The caller sets up the environment the tests need
# (PostgreSQL, QT_QPA_PLATFORM, …). By default one program more than there
# are processors runs at a time: some programs spend most of their time
# waiting (on time-outs they test, on the shared server), and the one more
# takes up that time.
#   scripts/run-whole-programs.sh <build folder>
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
export QV_SOURCE_DIR="$top"
whole_log="$(mktemp -d /tmp/qv-whole.XXXXXX)"

# The cases of a failed run: those gtest reports as failed, and the one that
# was running when the program stopped without its summary.
failed_cases() {
  local log="$1"
  grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+( |$)' "$log" | awk '{sub(/,$/, "", $4); print $4}' | sort -u
  awk '/^\[ RUN      \]/ {running=$4} /^\[       (OK|SKIPPED) \]|^\[  FAILED  \]/ {running=""}
       END {if (running != "") print running}' "$log"
}

run_whole() {
  local program="$1" log start case
  log="$whole_log/$(basename "$program").log"
  start=$SECONDS
  if (cd "$(dirname "$program")" && timeout 1800 "$program" >"$log" 2>&1); then
    echo "whole: $(basename "$program") passed ($((SECONDS - start)) s)"
    return 0
  fi
  {
    echo "whole: $(basename "$program") FAILED ($((SECONDS - start)) s)"
    cat "$log"
    for case in $(failed_cases "$log" | sort -u); do
      if (cd "$(dirname "$program")" && timeout 600 "$program" --gtest_filter="$case" >"$log.alone" 2>&1); then
        echo "alone: $case passes run alone: it depends on what the cases before it left"
      else
        echo "alone: $case fails run alone too"
      fi
    done
  } >"$log.report"
  cat "$log.report"
  return 1
}
export -f run_whole failed_cases
export whole_log
whole_start=$SECONDS
# Largest first: the size of a test program follows the number of its cases.
mapfile -t programs < "$build/test-programs.txt"
if ls -S "${programs[@]}" |
  xargs -d '\n' -P "${QV_TEST_JOBS:-$(($(nproc) + 1))}" -I{} bash -c 'run_whole "$1"' _ {}; then
  echo "Every test program passed run whole ($((SECONDS - whole_start)) s)."
  rm -rf "$whole_log"
else
  echo "A test program failed run whole (logs in $whole_log)." >&2
  exit 1
fi
