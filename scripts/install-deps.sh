#!/usr/bin/env bash
# Installs the Debian packages Tervona needs to build, run and test.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libzint-dev libjpeg-dev libpng-dev zlib1g-dev libisal-dev libsqlite3-dev
  libzip-dev libpugixml-dev libpq-dev python3
  libzbar-dev libdmtx-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fontconfig
  xvfb xauth cups printer-driver-cups-pdf poppler-utils libcups2-dev
  # CUPS's own Zebra ZPL driver (sample.drv, rastertolabel) and the PDF
  # rasteriser in front of it, for the label printer tests.
  cups-common cups-ppdc cups-filters ghostscript
  zint sqlite3
  # Qt SQL's drivers for the database source, and a PostgreSQL server for
  # its tests (started privately by scripts/private-postgres.sh).
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql libqt6sql6-odbc postgresql
  lintian appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
