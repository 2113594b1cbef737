#!/usr/bin/env bash
# Runs every test program of a build folder (test-programs.txt) once as a
# whole, $QV_TEST_JOBS at a time. CTest starts one process per test case; run
# whole, a test that leaves state behind (a quit request, a dialog responder,
# a setting) breaks a later one. The caller sets up the environment the tests
# need (PostgreSQL, QT_QPA_PLATFORM, …).
#   scripts/run-whole-programs.sh <build folder>
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
export QV_SOURCE_DIR="$top"
whole_log="$(mktemp -d /tmp/qv-whole.XXXXXX)"
run_whole() {
  local program="$1" log
  log="$whole_log/$(basename "$program").log"
  if (cd "$(dirname "$program")" && timeout 1800 "$program" --gtest_brief=1 >"$log" 2>&1); then
    echo "whole: $(basename "$program") passed"
  else
    echo "whole: $(basename "$program") FAILED"; cat "$log"; return 1
  fi
}
export -f run_whole
export whole_log
whole_start=$SECONDS
if xargs -a "$build/test-programs.txt" -d '\n' -P "${QV_TEST_JOBS:-$(nproc)}" -I{} bash -c 'run_whole "$1"' _ {}; then
  echo "Every test program passed run whole ($((SECONDS - whole_start)) s)."
  rm -rf "$whole_log"
else
  echo "A test program failed run whole (logs in $whole_log)." >&2
  exit 1
fi
