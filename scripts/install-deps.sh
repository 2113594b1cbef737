#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Quorvel.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git lld
  qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev qt6-serialport-dev qt6-multimedia-dev libgl1-mesa-dev
  libxml2-dev libssl-dev libcurl4-openssl-dev zlib1g-dev nlohmann-json3-dev libjpeg-dev libzip-dev libzint-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpq-dev
  clang-format-14 clang-tidy-14
  xmlsec1 libxmlsec1-dev openssl softhsm2 libengine-pkcs11-openssl libp11-kit-dev
  postgresql
  libasound2-dev
  xvfb xauth fonts-liberation fonts-dejavu-core
  cups-daemon cups-client libcups2-dev poppler-utils zbar-tools
  unzip curl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

# The ICP-Brasil chain the program carries, refreshed from the ITI's
# repository where it is reachable (the tree ships one: without the network
# it stays as it is).
"$(dirname "$0")/fetch-icp-brasil-chain.sh" ||
  echo "install-deps: the ICP-Brasil chain was not refreshed (see above)" >&2
