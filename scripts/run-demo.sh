#!/usr/bin/env bash
# Installs what is needed, builds Quorvel and starts it on its embedded
# database (SQLite) in a demo program folder (./demo unless one is named).
# A new folder becomes the demonstration shop (products, clients, payment
# forms, the operator CAIXA with password 1234); a folder with data keeps it.
# Its NFC-e go, in homologation, to the tests' stand-in tax authority,
# started here on 127.0.0.1 with a certificate of its own and stopped when
# the program ends.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" --target quorvel qvtool fake-sefaz
build="${QV_BUILD_DIR:-$top/build}"

folder="$(realpath -m "${1:-$top/demo}")"
mkdir -p "$folder"
cd "$folder"   # the program folder is the current folder at start

# The stand-in authority: its services list, CA and the shop's certificate
# (CNPJ 12.345.678/0001-95, password 1234) are written anew on every start.
rm -f sefaz/QvNFeServicos.ini
"$build/tests/support/fake-sefaz" sefaz >sefaz.log 2>&1 &
sefaz=$!
trap 'kill "$sefaz" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s sefaz/QvNFeServicos.ini ] && break
  kill -0 "$sefaz" 2>/dev/null || { cat sefaz.log >&2; exit 1; }
  sleep 0.1
done
cp sefaz/QvNFeServicos.ini QvNFeServicos.ini
cp sefaz/ca.pem CA_Servidores.pem
# The authority of the demo supplier's note (exemplos/), made when the shop
# was seeded: the shop's CA file trusts it beside the stand-in's.
if [ -f exemplos/ac-fornecedor-demonstracao.pem ]; then
  cat exemplos/ac-fornecedor-demonstracao.pem >> CA_Servidores.pem
fi
echo 1234 | "$build/tools/qvtool/qvtool" LojaDemo "$folder" sefaz/cliente.pfx - QvNFeServicos.ini

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Quorvel on a virtual X display (xvfb-run)." >&2
  xvfb-run -a -s "-screen 0 1366x768x24" "$build/app/quorvel"
else
  "$build/app/quorvel"
fi
