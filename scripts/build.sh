#!/usr/bin/env bash
# Configures and builds Quorvel with Ninja and ccache into ./build (or $QV_BUILD_DIR).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BUILD_DIR:-$top/build}"
export CCACHE_BASEDIR="$top"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Objects of two checkouts share the cache although their debug sections name
# different folders.
export CCACHE_NOHASHDIR=1
# The executables carry no debug sections (the objects keep theirs for a
# debugger): with a program per test library a build folder is otherwise about
# 16 GB. QV_KEEP_DEBUG=1 keeps them; QV_CMAKE_ARGS may name other linker flags.
link_flags=-Wl,--strip-debug
[ "${QV_KEEP_DEBUG:-}" = 1 ] && link_flags=
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QV_BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" ${QV_CMAKE_ARGS:-} >/dev/null
[ "${QV_CONFIGURE_ONLY:-}" = 1 ] && exit 0
cmake --build "$build" -j"${QV_JOBS:-$(nproc)}" "$@"
