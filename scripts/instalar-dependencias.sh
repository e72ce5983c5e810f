#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Installs only what is missing; needs root or sudo when something is. When
# everything is installed it asks nothing of apt and needs no sudo.
set -euo pipefail
paquetes=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev qt6-translations-l10n libgl-dev
  libsqlite3-dev libpq-dev postgresql postgresql-contrib libsodium-dev zlib1g-dev
  libminizip-dev libxlsxwriter-dev libcurl4-openssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 xvfb xauth
  fonts-urw-base35 qpdf poppler-utils
)
# One query for the whole list: the names that are installed.
instalados=$(dpkg-query -W -f='${Package} ${Status}\n' "${paquetes[@]}" 2>/dev/null |
  awk '$2 == "install" && $3 == "ok" && $4 == "installed" {print $1}' || true)
faltan=()
for p in "${paquetes[@]}"; do
  grep -qx "$p" <<<"$instalados" || faltan+=("$p")
done
if [ ${#faltan[@]} -eq 0 ]; then
  exit 0
fi
echo "Instalando: ${faltan[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
