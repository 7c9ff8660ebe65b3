#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing to build the Debian package, builds what it holds (the program, its changelog
# and manual page; no tests, no benchmarks) and makes build/pitchchart_<version>_amd64.deb (CPack; the
# program stripped, its desktop entry, icon, metadata, manual page, copyright and changelog; dependencies
# from dpkg-shlibdeps), then checks it with lintian. Arguments go to cmake, as for scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
# Warnings as errors, as scripts/test.sh builds, so that neither compiles again what the other did; a
# packager with a newer compiler gives -DPITCH_WERROR=OFF.
TARGET=package_contents scripts/build.sh -DPITCH_WERROR=ON "$@"
dir=${BUILD_DIR:-build}
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/pitchchart_*_amd64.deb)
echo "$deb"
# Errors fail; warnings and notes are listed.
lintian --tag-display-limit 0 "$deb" || { echo "lintian found errors in $deb" >&2; exit 1; }
