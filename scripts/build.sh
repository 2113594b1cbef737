#!/usr/bin/env bash
# Configures and builds Quorvel with Ninja and ccache into ./build (or $QV_BUILD_DIR).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BUILD_DIR:-$top/build}"
export CCACHE_BASEDIR="$top"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QV_BUILD_TYPE:-RelWithDebInfo}" ${QV_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"${QV_JOBS:-$(nproc)}" "$@"
