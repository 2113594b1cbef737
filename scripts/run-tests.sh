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
if [ "$#" -gt 0 ]; then
  # Chosen cases, one process each (for example -R Utils or -L unit).
  ctest -j"${QV_TEST_JOBS:-$(nproc)}" --output-on-failure --timeout 600 "$@"
else
  # The whole suite: every test program once as a whole, which runs every
  # case and catches a case that breaks a later one; a case that fails is
  # run again alone. A process a case, as ctest starts them, would start a
  # program and its fixtures anew for each of thousands of cases: on a
  # two-processor machine that doubled the suite's time.
  "$top/scripts/run-whole-programs.sh" "$build"
fi
