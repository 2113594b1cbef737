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
pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
pgdir="$(mktemp -d /tmp/qv-pg.XXXXXX)"
as_postgres() {
  if [ "$(id -un)" = postgres ]; then "$@"
  elif [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"
  else sudo -u postgres "$@"; fi
}
cleanup() {
  as_postgres "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
  if [ "$(id -u)" -eq 0 ]; then rm -rf "$pgdir"; else sudo rm -rf "$pgdir" 2>/dev/null || rm -rf "$pgdir"; fi
}
trap cleanup EXIT
chmod 755 "$pgdir"
if [ "$(id -un)" != postgres ]; then
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$pgdir"; else sudo chown postgres "$pgdir"; fi
fi
free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 40000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}
port="$(free_port)"
as_postgres "$pgbin/initdb" -D "$pgdir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
# A port taken between the check and the start is tried again with another.
started=0
for attempt in 1 2 3 4 5; do
  if as_postgres "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
       -o "-h 127.0.0.1 -p $port -k $pgdir -c max_connections=200 -c fsync=off" start >/dev/null; then
    started=1; break
  fi
  port="$(free_port)"
done
if [ "$started" != 1 ]; then
  echo "PostgreSQL test server did not start:" >&2
  cat "$pgdir/server.log" >&2 || true
  exit 1
fi
export QV_PG_HOST=127.0.0.1 QV_PG_PORT="$port" QV_PG_USER=postgres QV_PG_PASSWORD= QV_PG_REQUIRED=1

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
  if xargs -a "$build/test-programs.txt" -d '\n' -P "${QV_TEST_JOBS:-$(nproc)}" -I{} bash -c 'run_whole "$1"' _ {}; then
    echo "Every test program passed run whole."
    rm -rf "$whole_log"
  else
    echo "A test program failed run whole (logs in $whole_log)." >&2
    exit 1
  fi
fi
