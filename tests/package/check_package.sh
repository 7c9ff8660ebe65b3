#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build BUILD (cpack) and checks it: the files it holds, the program
# stripped, its dependencies, its manual page, no lintian error or warning, and the program run from the
# package unpacked into a temporary root.
# usage: check_package.sh BUILD VERSION
set -euo pipefail
build=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null) || fail "cpack"
deb=$out/pitchchart_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/pitchchart ./usr/lib/pitchchart/modules/pitchchart-command-line.so \
         ./usr/lib/pitchchart/modules/pitchchart-windows.so ./usr/share/applications/org.example.pitchchart.desktop \
         ./usr/share/icons/hicolor/scalable/apps/org.example.pitchchart.svg \
         ./usr/share/metainfo/org.example.pitchchart.metainfo.xml \
         ./usr/share/doc/pitchchart/copyright ./usr/share/doc/pitchchart/changelog.gz \
         ./usr/share/man/man1/pitchchart.1.gz; do
  grep -qxF "$f" <<<"$files" || fail "not in the package: $f"
done
echo "files:"; echo "$files"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for d in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6sql6 \
         libqt6sql6-sqlite libxlsxwriter4 fonts-arphic-uming; do
  grep -qxF "$d" <<<"$names" || fail "Depends lacks $d"
done
# The server's driver is a recommendation: an install without recommendations still runs.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
grep -qw "libqt6sql6-psql" <<<"$recommends" || fail "Recommends lacks libqt6sql6-psql"

root=$out/root
dpkg -x "$deb" "$root"
readelf -S "$root/usr/bin/pitchchart" | grep -qE '\.(debug_info|symtab)' && fail "program not stripped"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pitchchart" --version)
[ "$answer" = "投手狀態表 $version" ] || fail "--version from the package said: $answer"
echo "--version: $answer"
# The modules, loaded from the package: the windows' answers --export pdf without files with its usage.
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pitchchart" --export pdf 2>&1) && fail "--export pdf without files succeeded"
[[ $usage == *"用法：pitchchart --export"* ]] || fail "the packaged module did not answer: $usage"

# The manual page renders without a remark from groff and lists every option of the program's help.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/pitchchart.1.gz" 2>"$out/groff") ||
  fail "man could not render the manual page"
[ ! -s "$out/groff" ] || fail "groff: $(cat "$out/groff")"
options=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pitchchart" --help | grep -oE '^  -[^ ]*( -[^ ]*)?')
# Each option heads an entry of the section OPTIONS.
entries=$(awk '/^[A-Z]/ { in_options = ($0 == "OPTIONS") } in_options && /^       [^ ]/' <<<"$page")
for o in $options; do
  o=${o%,}
  grep -qE -e "^ +(-[a-zA-Z], )?$o([ ,]|$)" <<<"$entries" || fail "the manual page lacks $o"
done
echo "manual page: $(wc -l <<<"$page") lines, options: $(echo $options)"

# lintian's own status fails on an error; a warning fails too (its notes are listed).
tags=$(lintian --tag-display-limit 0 "$deb") || fail "lintian found errors: $tags"
echo "$tags"
! grep -q '^W: ' <<<"$tags" || fail "lintian warned"
echo "package checked: $(basename "$deb")"
