#!/usr/bin/env bash
# Installs what building, testing and running need on Debian 12, skipping what is there already.
set -euo pipefail
# qt6-translations-l10n: Qt's own texts in Chinese; librsvg2-bin renders the icon into the program;
# desktop-file-utils and appstream validate the desktop entry and the metadata in the tests;
# nlohmann-json3-dev reads and writes the game format; libxlsxwriter-dev writes the workbook export;
# python3-openpyxl and poppler-utils read the workbook and the PDF back in the tests; lintian checks the
# Debian package; libssl-dev gives a file without an id its SHA-256 identity; libqt6sql6-sqlite and
# libqt6sql6-psql hold the season library, and postgresql runs a server for its tests; libsqlite3-dev is
# the plain insert its benchmark is measured against; libpq-dev sends the server its values as parameters;
# qt6-httpserver-dev and qt6-websockets-dev serve the live view, libqrencode-dev draws its QR codes,
# qt6-charts-dev draws the trend charts (libqt6opengl6-dev: its CMake files need Qt OpenGL's), and
# chromium loads its page in the tests; ccache keeps a second build (the sanitizer pass, a rebuild) short.
packages=(g++ make cmake ninja-build pkg-config ccache qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev
          nlohmann-json3-dev fonts-arphic-uming fonts-arphic-ukai xvfb xauth imagemagick qt6-translations-l10n librsvg2-bin
          desktop-file-utils appstream libxlsxwriter-dev python3-openpyxl poppler-utils lintian libssl-dev
          libqt6sql6-sqlite libqt6sql6-psql postgresql libsqlite3-dev libpq-dev qt6-httpserver-dev
          qt6-websockets-dev libqrencode-dev qt6-charts-dev
          libqt6opengl6-dev chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
