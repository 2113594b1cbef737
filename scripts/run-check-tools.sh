#!/usr/bin/env bash
# Checks the services list against its data and the documents against the
# tree (tools/README.md), then runs every tools/check-*.py against the design
# texts; fails when one finds a difference or compares nothing. The folder is $QV_DESIGN_TEXTS or, when
# that is not set, the one beside the repository's parent that holds
# overview.md. Without the texts the tools cannot run: that is said, and
# only an explicitly named folder that is missing fails.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
# The services list in the tree is the one its script makes of its data.
python3 "$top/tools/gerar-lista-servicos.py" --verificar
# The documents name only paths and classes that exist, and the library table
# is the build's; the check's own tests first.
python3 -m unittest discover -q -s "$top/tools" -p 'test_*.py'
python3 "$top/tools/verificar-documentos.py"
texts="${QV_DESIGN_TEXTS:-}"
if [ -n "$texts" ]; then
  [ -f "$texts/overview.md" ] || { echo "QV_DESIGN_TEXTS=$texts holds no overview.md" >&2; exit 1; }
else
  for candidate in "$top"/../shared/*/ "$top"/../../shared/*/; do
    if [ -f "$candidate/overview.md" ]; then texts="$(cd "$candidate" && pwd)"; break; fi
  done
fi
if [ -z "$texts" ]; then
  echo "Check tools NOT run: no design texts found (set QV_DESIGN_TEXTS to their folder)."
  exit 0
fi
failed=0
for tool in "$top"/tools/check-*.py; do
  if ! output="$(python3 "$tool" "$texts" 2>&1)"; then
    echo "$(basename "$tool") failed:"
    echo "$output" | sed 's/^/  /'
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "Check tools: the code agrees with the design texts."
exit "$failed"
