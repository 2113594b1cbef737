#!/usr/bin/env bash
# Installs what is needed, builds Quorvel and runs the whole test suite.
# A throwaway PostgreSQL cluster is started on 127.0.0.1 for the tests of the
# client/server mode and removed at the end, also when tests fail.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build="${QV_BUILD_DIR:-$top/build}"

# --- throwaway PostgreSQL cluster -------------------------------------------
# shellcheck source=scripts/throwaway-postgres.sh
source "$top/scripts/throwaway-postgres.sh"
export QV_PG_REQUIRED=1

# --- tests -------------------------------------------------------------------
export QT_QPA_PLATFORM=offscreen
# The print tests start their own CUPS scheduler; here it must be there.
export QV_CUPS_REQUIRED=1
cd "$build"
ctest -j"${QV_TEST_JOBS:-$(nproc)}" --output-on-failure --timeout 600 "$@"

# --- every test program once as a whole ---------------------------------------
# CTest starts one process per test case; run whole, a test that leaves state
# behind (a quit request, a dialog responder, a setting) breaks a later one.
# Only on a full run (no ctest arguments).
if [ "$#" -eq 0 ]; then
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
fi
