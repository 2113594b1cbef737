#!/usr/bin/env bash
# Installs what is needed, builds Quorvel and starts it on its embedded
# database (SQLite) in a demo program folder (./demo unless one is named).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" --target quorvel

folder="$(realpath -m "${1:-$top/demo}")"
mkdir -p "$folder"
cd "$folder"   # the program folder is the current folder at start
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Quorvel on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1366x768x24" "${QV_BUILD_DIR:-$top/build}/app/quorvel"
fi
exec "${QV_BUILD_DIR:-$top/build}/app/quorvel"
