#!/usr/bin/env bash
# Measures what CI costs on a small machine: a fresh clone of HEAD built cold
# (empty compiler cache) and tested the way .ci/run does it, pinned to two
# processors, phase by phase. Prints wall time and processor time of each
# phase, the slowest build steps and the slowest test programs, so the budget
# is seen before it is exceeded. Not part of CI; the machine should be idle.
#   scripts/measure-ci.sh [processors]      default 0,1 (taskset list)
# QV_MEASURE_DIR keeps the clone and the logs there (default: a temporary
# folder, removed at the end).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cpus="${1:-0,1}"
ncpu=$(( $(tr ',' '\n' <<<"$cpus" | wc -l) ))
work="${QV_MEASURE_DIR:-$(mktemp -d /tmp/qv-measure.XXXXXX)}"
keep="${QV_MEASURE_DIR:+1}"
cleanup() { [ -n "$keep" ] || rm -rf "$work"; }
trap cleanup EXIT

# Everything runs on those processors, the PostgreSQL server of the tests too:
# on a small machine it competes with the test programs.
taskset -pc "$cpus" $$ >/dev/null
"$top/scripts/install-deps.sh"
git clone -q "$top" "$work/src"
src="$work/src"
export CCACHE_DIR="$work/ccache" QV_JOBS="$ncpu"
# The build is configured by scripts/build.sh with what .ci/run exports.
eval "$(grep -E '^export QV_' "$src/.ci/run" || true)"

report="$work/phases.txt"
: >"$report"
# phase <name> <command...>: runs the command pinned, records wall and the
# processor time of everything it started.
phase() {
  local name="$1"; shift
  local t0 t1 user sys
  t0=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$work/time.$name" taskset -c "$cpus" "$@" >"$work/log.$name" 2>&1 ||
    { echo "phase $name failed (log: $work/log.$name)" >&2; keep=1; tail -30 "$work/log.$name" >&2; exit 1; }
  t1=$(date +%s.%N)
  read -r user sys <"$work/time.$name"
  printf '%-22s wall %7.1f min   cpu %7.1f min (user %.0f s, system %.0f s)\n' \
    "$name" "$(echo "($t1-$t0)/60" | bc -l)" "$(echo "($user+$sys)/60" | bc -l)" "$user" "$sys" | tee -a "$report"
}

build="$src/build"
cd "$src"
export QV_BUILD_DIR="$build"
phase configure env QV_CONFIGURE_ONLY=1 "$src/scripts/build.sh"
phase build "$src/scripts/build.sh"

# The test command's environment, as scripts/run-tests.sh sets it.
# shellcheck source=scripts/throwaway-postgres.sh
source "$src/scripts/throwaway-postgres.sh"
export QV_PG_REQUIRED=1 QT_QPA_PLATFORM=offscreen QV_CUPS_REQUIRED=1
# The server's processor time is not the test programs': read it from the
# postmaster (its finished backends' time adds to its children's).
server_ticks() {
  local pid
  pid=$(head -1 "$pgdir/data/postmaster.pid" 2>/dev/null) && awk '{print $14+$15+$16+$17}' "/proc/$pid/stat" || echo 0
}
ticks0=$(server_ticks)
phase tests "$src/scripts/run-whole-programs.sh" "$build"
printf '%-22s wall %7.1f min   cpu %7.1f min (the PostgreSQL server, during the tests)\n' "tests-server" 0 \
  "$(echo "($(server_ticks)-$ticks0)/$(getconf CLK_TCK)/60" | bc -l)" | tee -a "$report"

# A typical change: one line of a core source, rebuilt warm and checked.
echo "// measured change" >>"$src/core/Database.cpp"
git -C "$src" -c user.name=measure -c user.email=measure@localhost commit -qam measure
phase warm-rebuild "$src/scripts/build.sh"
phase clang-tidy-one env QV_BUILD_DIR="$build" QV_TIDY_BASE=HEAD~1 "$src/scripts/run-clang-tidy.sh" --changed

echo
echo "Slowest build steps (s):"
awk 'NR>1 {printf "%6.1f %s\n", ($2-$1)/1000, $4}' "$build/.ninja_log" | sort -rn | head -15
echo
echo "Build steps by kind (s of step time):"
awk 'NR>1 {d=($2-$1)/1000; if ($4 ~ /\.gch$/) p+=d; else if ($4 ~ /\.o$/) c+=d; else l+=d}
     END {printf "compile %.0f, precompiled headers %.0f, link and other %.0f\n", c, p, l}' "$build/.ninja_log"
echo
echo "Slowest test programs (s, run whole):"
sed -nE 's/^whole: ([^ ]+) passed \(([0-9]+) s\)$/\2 \1/p' "$work/log.tests" | sort -rn | head -10
echo
echo "Phases (pinned to processors $cpus):"
cat "$report"
awk '{w+=$3; c+=$6} END {printf "%-22s wall %7.1f min   cpu %7.1f min\n", "total", w, c}' \
  <(grep -v warm-rebuild "$report")
