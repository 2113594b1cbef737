#!/usr/bin/env bash
# Builds Quorvel with AddressSanitizer, LeakSanitizer and UndefinedBehavior-
# Sanitizer (QV_SANITIZE=ON) into its own folder (./build-sanitize, or
# $QV_BUILD_DIR) and runs every test program once as a whole, in the test
# command's environment (PostgreSQL and the CUPS scheduler included). Exits
# non-zero when a test fails or when any sanitizer report was written, also by
# a helper process a test started.
#   scripts/run-sanitizers.sh                every test program, run whole
#   scripts/run-sanitizers.sh <ctest args>   the cases ctest selects, one
#                                            process each (e.g. -R Engine)
# Why only the whole-program pass: it runs every case the per-case pass runs,
# in the same programs, so the sanitizers see the same code run (and a leak of
# one case is still unreachable when its program ends). What only the
# per-case pass shows is a test that passes only alone, which is test
# isolation, not a sanitizer finding: the test command checks that on the
# normal build. Under the sanitizers a case is a fresh 200 MB process starting
# Qt, and the per-case pass took about 2 h 15 min on 3 jobs on a loaded
# 8-core machine against about 20 minutes for the whole-program pass.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export QV_BUILD_DIR="${QV_BUILD_DIR:-$top/build-sanitize}"
# -O1 keeps the instrumented suite reasonably fast; line tables are enough
# for the reports' stack traces, and the executables keep them compressed
# (about a tenth of each instrumented test program, some 2 GB over the suite;
# QV_CMAKE_ARGS may name other linker flags). Benchmarks mean nothing under
# the sanitizers.
export QV_BUILD_TYPE="${QV_BUILD_TYPE:-Debug}"
export QV_CMAKE_ARGS="-DCMAKE_EXE_LINKER_FLAGS=-Wl,--compress-debug-sections=zlib ${QV_CMAKE_ARGS:-} -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DCMAKE_CXX_FLAGS=-g1"

reports="$(mktemp -d /tmp/qv-sanitize.XXXXXX)"
chmod 777 "$reports"
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime on glibc 2.36 takes a
# thread-local block of a dynamically loaded library that lies 16 bytes past a
# page boundary for an old glibc's block and reads its bounds from the 16
# bytes before it, which here are the allocator's own chunk header.
# LeakSanitizer then scans that made-up range and its tracer dies ("Tracer
# caught signal 11", no report), e.g. at the exit of a program whose PDF
# writing loaded Qt's JPEG plugin (libjpeg keeps thread-locals). Every other
# such block it records with size 0, so tracking them scans nothing real:
# leak checking loses nothing without it.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="log_path=$reports/lsan"

status=0
if [ "$#" -gt 0 ]; then
  "$top/scripts/run-tests.sh" "$@" || status=$?
else
  # Not "( … ) || status=$?": bash ignores set -e inside a tested subshell.
  set +e
  (
    set -e
    "$top/scripts/install-deps.sh"
    "$top/scripts/build.sh"
    # shellcheck source=scripts/throwaway-postgres.sh
    source "$top/scripts/throwaway-postgres.sh"
    export QV_PG_REQUIRED=1 QT_QPA_PLATFORM=offscreen QV_CUPS_REQUIRED=1
    "$top/scripts/run-whole-programs.sh" "$QV_BUILD_DIR"
  )
  status=$?
  set -e
fi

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
