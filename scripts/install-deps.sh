#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install-deps.sh run|package|test: installs on Debian 12 what is missing for one purpose, skipping what is
# there already. "run" is what building and starting the program takes, "package" adds what building and
# checking its Debian package takes, "test" adds everything the tests and benchmarks use. A new package goes
# into the list of the purpose that first needs it, one package a line, with why.
set -euo pipefail
purpose=${1:-test}

# Building the program.
build=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-httpserver-dev qt6-websockets-dev # the live view's server
  libqrencode-dev                       # the live view's QR codes
  qt6-charts-dev                        # the trend charts
  libqt6opengl6-dev                     # Qt Charts' CMake files ask for Qt OpenGL's
  nlohmann-json3-dev                    # reads and writes the game format
  libxlsxwriter-dev                     # writes the workbook export
  libssl-dev                            # a file without an id gets its SHA-256 identity
  libpq-dev                             # sends the PostgreSQL server its values as parameters
  libsqlite3-dev                        # binds the library's SQLite values through its own handle
  librsvg2-bin                          # renders the icon into the program
)
# Running it: the Chinese font it draws with, Qt's own texts in Chinese, the season library's driver.
run=(
  fonts-arphic-uming
  qt6-translations-l10n
  libqt6sql6-sqlite
)
# Starting it without a display: a virtual one and a screenshot of it (scripts/run.sh).
screen=(
  xvfb xauth
  imagemagick
)
# The Debian package: dpkg-shlibdeps finds its dependencies; lintian checks it.
package=(
  dpkg-dev
  lintian
)
# The tests and benchmarks.
test=(
  ccache                      # keeps a second build (the sanitizer pass, a rebuild) short
  fonts-arphic-ukai
  desktop-file-utils appstream # validate the desktop entry and the metadata
  python3-openpyxl            # reads the workbook back
  poppler-utils               # reads the PDF back
  libqt6sql6-psql postgresql  # the season library's server, and one for its tests
  libbenchmark-dev
  chromium                    # loads the live page
)

case $purpose in
run) packages=("${build[@]}" "${run[@]}" "${screen[@]}") ;;
package) packages=("${build[@]}" "${run[@]}" "${package[@]}") ;;
test) packages=("${build[@]}" "${run[@]}" "${screen[@]}" "${package[@]}" "${test[@]}") ;;
*)
  echo "usage: $0 run|package|test" >&2
  exit 2
  ;;
esac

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
