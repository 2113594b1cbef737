#!/usr/bin/env bash
# Fetches the public ICP-Brasil root and intermediate certificates from the
# official repository of the ITI and writes the chain the program carries,
# data/icp-brasil/cadeia-icp-brasil.pem (compiled in at the next build).
#
#   scripts/fetch-icp-brasil-chain.sh [--force]
#
# Nothing is trusted because it was downloaded: every self-signed (root)
# certificate must have one of the SHA-256 fingerprints pinned below, and
# every other certificate must chain to those roots (openssl verify). A
# certificate past its date is left out. Any failure leaves the chain in the
# tree as it was and exits non-zero, naming the server and the reason.
#
# The pins are the fingerprints the ITI publishes for its roots; after a new
# root is created, compare its fingerprint with the ITI's page and add it
# here. With no pins, nothing is written: the script prints the roots it
# found, with their fingerprints, to be compared and pinned.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/data/icp-brasil/cadeia-icp-brasil.pem"
server="acraiz.icpbrasil.gov.br"
url="https://$server/credenciadas/CertificadosAC-ICP-Brasil/ACcompactado.zip"

# SHA-256 fingerprints (upper-case hex with colons, as openssl prints them)
# of the ICP-Brasil roots the chain may start from, one per line:
#   "<fingerprint> <name>"
PINNED_ROOTS=(
)

if [ -s "$out" ] && [ "${1:-}" != "--force" ]; then
  exit 0
fi
for tool in curl unzip openssl; do
  command -v "$tool" >/dev/null || { echo "fetch-icp-brasil-chain: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! err="$(curl --fail --silent --show-error --location --proto '=https' --max-time 120 -o "$work/ac.zip" "$url" 2>&1)"; then
  echo "fetch-icp-brasil-chain: $server could not be reached: $err" >&2
  exit 2
fi
if ! unzip -q -o "$work/ac.zip" -d "$work/ac" 2>"$work/unzip.err"; then
  echo "fetch-icp-brasil-chain: $server sent an archive that does not open: $(cat "$work/unzip.err")" >&2
  exit 3
fi

# Every certificate of the archive as one PEM file each (DER or PEM there).
mkdir -p "$work/pem"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  if ! openssl x509 -in "$f" -out "$work/pem/$n.pem" 2>/dev/null \
     && ! openssl x509 -inform DER -in "$f" -out "$work/pem/$n.pem" 2>/dev/null; then
    rm -f "$work/pem/$n.pem"
  fi
done < <(find "$work/ac" -type f \( -iname '*.crt' -o -iname '*.cer' -o -iname '*.pem' \) -print0)
[ "$(ls "$work/pem" | wc -l)" -gt 0 ] || { echo "fetch-icp-brasil-chain: no certificate in what $server sent" >&2; exit 3; }

fingerprint() { openssl x509 -in "$1" -noout -fingerprint -sha256 | cut -d= -f2; }
subject() { openssl x509 -in "$1" -noout -subject -nameopt oneline | sed 's/^subject= *//'; }
is_root() { [ "$(openssl x509 -in "$1" -noout -subject -nameopt RFC2253)" = "$(openssl x509 -in "$1" -noout -issuer -nameopt RFC2253 | sed 's/^issuer=/subject=/')" ]; }
valid_now() { openssl x509 -in "$1" -noout -checkend 0 >/dev/null; }

: > "$work/roots.pem"
: > "$work/others.pem"
unpinned=0
for c in "$work"/pem/*.pem; do
  valid_now "$c" || continue
  if is_root "$c"; then
    fp="$(fingerprint "$c")"
    if printf '%s\n' "${PINNED_ROOTS[@]:-}" | grep -q "^$fp "; then
      cat "$c" >> "$work/roots.pem"
    else
      echo "fetch-icp-brasil-chain: root not pinned: $(subject "$c") SHA-256 $fp" >&2
      unpinned=$((unpinned + 1))
    fi
  else
    cat "$c" >> "$work/others.pem"
  fi
done
if [ ! -s "$work/roots.pem" ]; then
  echo "fetch-icp-brasil-chain: no root from $server matches a pinned fingerprint ($unpinned found):" \
       "compare them with the fingerprints the ITI publishes and pin them in $0" >&2
  exit 4
fi

# The chain: the pinned roots and every intermediate that verifies to them.
{
  echo "# Cadeia ICP-Brasil (raizes e intermediarias), de $url"
  echo "# obtida em $(date -u +%Y-%m-%d) por scripts/fetch-icp-brasil-chain.sh; raizes conferidas pela impressao digital."
  cat "$work/roots.pem"
} > "$work/chain.pem"
refused=0
for c in "$work"/pem/*.pem; do
  valid_now "$c" || continue
  is_root "$c" && continue
  if openssl verify -CAfile "$work/roots.pem" -untrusted "$work/others.pem" "$c" >/dev/null 2>"$work/verify.err"; then
    cat "$c" >> "$work/chain.pem"
  else
    echo "fetch-icp-brasil-chain: left out, it does not chain to a pinned root: $(subject "$c")" >&2
    refused=$((refused + 1))
  fi
done
mkdir -p "$(dirname "$out")"
cp "$work/chain.pem" "$out"
echo "fetch-icp-brasil-chain: $(grep -c 'BEGIN CERTIFICATE' "$out") certificates written to ${out#"$top"/} ($refused left out)"
