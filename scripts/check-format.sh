#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format 14 makes of
# it with the repository's .clang-format (the whole tree: a fresh clone has
# no base to compare against). `clang-format -i <files>` fixes what it lists.
set -euo pipefail
cd "$(dirname "$0")/.."
format="$(command -v clang-format-14 || command -v clang-format)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "$format" --dry-run --Werror
echo "Formatting: every tracked source is formatted."
