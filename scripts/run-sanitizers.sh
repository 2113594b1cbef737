#!/usr/bin/env bash
# Builds Quorvel with AddressSanitizer, LeakSanitizer and UndefinedBehavior-
# Sanitizer (QV_SANITIZE=ON) into its own folder (./build-sanitize, or
# $QV_BUILD_DIR) and runs the whole test suite the way the test command does,
# PostgreSQL included. Exits non-zero when a test fails or when any sanitizer
# report was written, also by a helper process a test started.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export QV_BUILD_DIR="${QV_BUILD_DIR:-$top/build-sanitize}"
# -O1 keeps the instrumented suite reasonably fast; line tables are enough
# for the reports' stack traces. Benchmarks mean nothing under the sanitizers.
export QV_BUILD_TYPE="${QV_BUILD_TYPE:-Debug}"
export QV_CMAKE_ARGS="${QV_CMAKE_ARGS:-} -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DCMAKE_CXX_FLAGS=-g1"

reports="$(mktemp -d /tmp/qv-sanitize.XXXXXX)"
chmod 777 "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="log_path=$reports/lsan"

status=0
"$top/scripts/run-tests.sh" "$@" || status=$?

if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  for f in "$reports"/*; do
    echo "==== $f" >&2
    cat "$f" >&2
  done
  status=1
else
  echo "No sanitizer reports."
fi
rm -rf "$reports"
exit "$status"
