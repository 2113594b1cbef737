#!/usr/bin/env bash
# Refreshes the public ICP-Brasil root and intermediate certificates the
# program carries, data/icp-brasil/cadeia-icp-brasil.pem (compiled in at the
# next build), from the archive the ITI publishes on its repository host.
#
#   scripts/fetch-icp-brasil-chain.sh                # from the ITI, when reachable
#   scripts/fetch-icp-brasil-chain.sh --from <dir> [<what the copy is>]
#                                                    # from a copy on disk
#
# The tree ships the chain (built with --from from the ITI's archive of
# 2026-06-25 and the roots compared with their published fingerprints), so a
# machine that cannot reach the ITI's host keeps it: then the script says so
# and exits 0 (the set-up goes on). It exits non-zero only when the tree has
# no chain at all and none could be made.
#
# Nothing is trusted because it was downloaded: every self-signed (root)
# certificate must have one of the SHA-256 fingerprints pinned below, and
# every other certificate must chain to those roots (openssl verify). A
# certificate past its date is left out. The file is rewritten only when the
# certificates differ from the ones it holds.
#
# The pins are the fingerprints the ITI publishes for its roots, each
# compared with independent copies; after a new root is created, compare
# its fingerprint with the ITI's page and add it here.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/data/icp-brasil/cadeia-icp-brasil.pem"
server="acraiz.icpbrasil.gov.br"
folder_url="https://$server/credenciadas/CertificadosAC-ICP-Brasil"
url="$folder_url/ACcompactado.zip"

# SHA-256 fingerprints (upper-case hex with colons, as openssl prints them)
# of the ICP-Brasil roots in force, one per line: "<fingerprint> <name>".
# v7 (Ed521) is left out: OpenSSL cannot read its key type.
PINNED_ROOTS=(
  "CA:A5:3F:C6:09:1C:69:51:88:7C:97:6E:37:8F:6E:F8:9A:A6:37:7C:55:D9:7B:64:75:42:2B:71:ED:7E:9B:17 AC Raiz v5"
  "3B:DB:9B:50:93:52:F1:D3:D7:1C:2B:F6:4D:9A:38:A4:E6:CE:BD:A2:78:09:D7:7F:7A:C4:76:CB:DE:6E:31:4A AC Raiz v6"
  "6E:0B:FF:06:9A:26:99:4C:15:DE:2C:48:88:CC:54:AF:84:88:2E:54:95:B7:FB:F6:6B:E9:CC:FF:EC:74:89:F6 AC Raiz v10"
  "14:06:71:00:58:18:0F:A4:08:1A:AB:3F:24:6F:17:02:42:9C:55:2A:11:FA:31:43:B8:4C:88:CB:3A:B8:E5:E7 AC Raiz v11"
  "D8:47:8E:37:CE:19:C6:90:CF:65:73:81:E6:8F:E6:00:E4:E1:A0:42:53:68:30:F0:68:47:E0:3E:55:4C:4B:01 AC Raiz v12"
)

say() { echo "fetch-icp-brasil-chain: $*" >&2; }

# Without a new chain: the one in the tree stays (exit 0), none is an error.
keep_shipped() {
  say "$1"
  if [ -s "$out" ]; then
    say "the chain in the tree stays ($(grep -c 'BEGIN CERTIFICATE' "$out") certificates, ${out#"$top"/})"
    exit 0
  fi
  exit "${2:-2}"
}

source_dir=""
source_name="$url, obtido em $(date -u +%Y-%m-%d)"
case "${1:-}" in
  --from)
    source_dir="${2:?--from needs a folder}"
    [ -d "$source_dir" ] || { say "$source_dir is not a folder"; exit 1; }
    source_name="${3:-copia em $source_dir}"
    ;;
  "" | --force) ;;
  *) say "usage: $0 [--from <folder> [<what the copy is>]]"; exit 1 ;;
esac

for tool in openssl sha512sum; do
  command -v "$tool" >/dev/null || keep_shipped "$tool is missing" 1
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -n "$source_dir" ]; then
  origin="$source_dir"
  mkdir -p "$work/ac"
  cp -r "$source_dir"/. "$work/ac/"
else
  origin="$url"
  for tool in curl unzip; do
    command -v "$tool" >/dev/null || keep_shipped "$tool is missing" 1
  done
  if ! err="$(curl --fail --silent --show-error --location --proto '=https' --connect-timeout 20 --max-time 180 \
               -o "$work/ac.zip" "$url" 2>&1)"; then
    keep_shipped "$server could not be reached: $err"
  fi
  # The archive's own SHA-512, where the ITI's page gives it.
  if curl --fail --silent --location --proto '=https' --connect-timeout 20 --max-time 60 \
       -o "$work/hash.txt" "$folder_url/hashsha512.txt" 2>/dev/null; then
    expected="$(grep -oiE '[0-9a-f]{128}' "$work/hash.txt" | head -n1 | tr 'A-F' 'a-f')"
    actual="$(sha512sum "$work/ac.zip" | cut -d' ' -f1)"
    if [ -n "$expected" ] && [ "$expected" != "$actual" ]; then
      keep_shipped "the archive from $server does not match its published SHA-512" 3
    fi
  else
    say "the SHA-512 of the archive could not be read; the pins and the chain decide alone"
  fi
  if ! unzip -q -o "$work/ac.zip" -d "$work/ac" 2>"$work/unzip.err"; then
    keep_shipped "$server sent an archive that does not open: $(cat "$work/unzip.err")" 3
  fi
fi

# Every certificate found, one PEM file each (a file may hold several PEM
# certificates, or one in DER).
mkdir -p "$work/pem"
n=0
while IFS= read -r -d '' f; do
  if grep -q 'BEGIN CERTIFICATE' "$f" 2>/dev/null; then
    awk -v dir="$work/pem" -v base="$(basename "$f")" '
      /-----BEGIN CERTIFICATE-----/ { k++; name = sprintf("%s/%s.%03d.pem", dir, base, k); inside = 1 }
      inside { print > name }
      /-----END CERTIFICATE-----/ { inside = 0; close(name) }' "$f"
  else
    n=$((n + 1))
    openssl x509 -inform DER -in "$f" -out "$work/pem/der.$n.pem" 2>/dev/null || rm -f "$work/pem/der.$n.pem"
  fi
done < <(find "$work/ac" -type f \( -iname '*.crt' -o -iname '*.cer' -o -iname '*.pem' -o -iname '*.der' \) -print0)
[ -n "$(ls "$work/pem")" ] || keep_shipped "no certificate in what $origin holds" 3

# One line of facts per certificate, read once: subject, issuer, SHA-256,
# end date (tab-separated).
facts() {
  openssl x509 -in "$1" -noout -nameopt RFC2253 -subject -issuer -enddate -fingerprint -sha256 |
    awk -F= '/^subject=/ { sub(/^subject=/, ""); s = $0 }
             /^issuer=/ { sub(/^issuer=/, ""); i = $0 }
             /^notAfter=/ { sub(/^notAfter=/, ""); d = $0 }
             /Fingerprint=/ { sub(/^[^=]*=/, ""); f = $0 }
             END { printf "%s\t%s\t%s\t%s\n", s, i, f, d }'
}
# A certificate under comment lines that say what it is.
described() {
  IFS=$'\t' read -r s i _ d <<< "$(facts "$1")"
  printf '# %s\n#   issuer: %s\n#   valid until: %s\n' "$s" "$i" "$d"
  openssl x509 -in "$1"
}

: > "$work/roots.pem"
: > "$work/others.pem"
: > "$work/root-files"
: > "$work/other-files"
declare -A seen=()
unpinned=0
for c in "$work"/pem/*.pem; do
  openssl x509 -in "$c" -noout -checkend 0 >/dev/null 2>&1 || continue # unreadable or past its date
  IFS=$'\t' read -r s i fp _ <<< "$(facts "$c")"
  [ -z "${seen[$fp]:-}" ] || continue
  seen[$fp]=1
  if [ "$s" = "$i" ]; then
    if printf '%s\n' "${PINNED_ROOTS[@]}" | grep -q "^$fp "; then
      cat "$c" >> "$work/roots.pem"
      printf '%s\t%s\n' "$s" "$c" >> "$work/root-files"
    else
      say "root not pinned, left out: $s SHA-256 $fp"
      unpinned=$((unpinned + 1))
    fi
  else
    cat "$c" >> "$work/others.pem"
    printf '%s\t%s\n' "$s" "$c" >> "$work/other-files"
  fi
done
if [ ! -s "$work/roots.pem" ]; then
  keep_shipped "no root in $origin matches a pinned fingerprint ($unpinned found): compare them with the \
fingerprints the ITI publishes and pin them in $0" 4
fi

# In the order of their names, so the same certificates make the same file.
LC_ALL=C sort "$work/root-files" | cut -f2 > "$work/roots.list"
LC_ALL=C sort "$work/other-files" | cut -f2 > "$work/others.list"

# The chain: the pinned roots and every intermediate that verifies to them
# (one openssl run for all of them: "<file>: OK" for each that does).
{
  echo "# Cadeia ICP-Brasil: as raizes em vigor e as autoridades certificadoras intermediarias (certificados"
  echo "# publicos). Fonte: $source_name."
  echo "# Raizes conferidas pela impressao digital SHA-256; intermediarias pela cadeia ate elas."
  echo "# Gerado por scripts/fetch-icp-brasil-chain.sh em $(date -u +%Y-%m-%d)."
  while IFS= read -r c; do described "$c"; done < "$work/roots.list"
} > "$work/chain.pem"
kept=0
refused=0
if [ -s "$work/others.list" ]; then
  mapfile -t others < "$work/others.list"
  openssl verify -CAfile "$work/roots.pem" -untrusted "$work/others.pem" "${others[@]}" 2>/dev/null |
    sed -n 's/: OK$//p' > "$work/verified" || true
  for c in "${others[@]}"; do
    if grep -qxF "$c" "$work/verified"; then
      described "$c" >> "$work/chain.pem"
      kept=$((kept + 1))
    else
      say "left out, it does not chain to a pinned root: $(facts "$c" | cut -f1)"
      refused=$((refused + 1))
    fi
  done
fi

# The certificates themselves, in order, without the comments.
bodies() { grep -v '^#' "$1"; }
if [ -s "$out" ] && [ "$(bodies "$out" | sha256sum)" = "$(bodies "$work/chain.pem" | sha256sum)" ]; then
  say "the chain in the tree is current ($(grep -c 'BEGIN CERTIFICATE' "$out") certificates)"
  exit 0
fi
mkdir -p "$(dirname "$out")"
cp "$work/chain.pem" "$out"
say "$(grep -c 'BEGIN CERTIFICATE' "$out") certificates written to ${out#"$top"/}" \
    "($(grep -c . "$work/roots.list") roots, $kept intermediates; $refused left out)"
