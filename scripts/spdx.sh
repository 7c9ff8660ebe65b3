#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# spdx.sh [--check]: puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the top of every
# source file the repository tracks that has none yet, in the file's own comment syntax (after a "#!" line,
# after an HTML page's doctype). Running it again changes nothing. With --check it changes nothing and
# lists the files without the line, failing if there is one.
# Source files are the C++, CMake, shell, Python, HTML, JavaScript, CSS and manual page templates; data,
# reference files, configuration and documentation are left as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case ${1:-} in
--check) check=true ;;
"") ;;
*)
  echo "usage: $0 [--check]" >&2
  exit 2
  ;;
esac
id="SPDX-License-Identifier: GPL-3.0-or-later"

# comment_for FILE sets comment to the licence line in FILE's comment syntax, or to nothing when FILE is
# no source file.
comment_for() {
  comment=""
  case $1 in
  *.cpp | *.h | *.js) comment="// $id" ;;
  */CMakeLists.txt | CMakeLists.txt | *.cmake | *.sh | *.py) comment="# $id" ;;
  *.html) comment="<!-- $id -->" ;;
  *.css) comment="/* $id */" ;;
  *.1.in) comment=".\\\" $id" ;;
  *)
    local start=""
    read -r -n 2 start <"$1" || true
    [ "$start" != "#!" ] || comment="# $id"
    ;;
  esac
}

# How many lines stay above the licence line: a "#!" line and a Python coding line, an HTML doctype.
lines_above() {
  local first second
  first=$(head -n 1 "$1")
  second=$(sed -n 2p "$1")
  case $first in
  '#!'*)
    [[ $1 == *.py && $second =~ coding[:=] ]] && echo 2 || echo 1
    ;;
  '<!DOCTYPE'* | '<!doctype'*) echo 1 ;;
  *) echo 0 ;;
  esac
}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -path './build*' -prune -o -path ./.git -prune -o -type f -printf '%P\n' | sort)
fi

# The source files, and of them those without the line in their first five lines (one awk for all).
sources=()
missing=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue # deleted but not yet committed
  comment_for "$f"
  [ -n "$comment" ] || continue
  if [ -s "$f" ]; then sources+=("$f"); else missing+=("$f"); fi
done
if ((${#sources[@]})); then
  mapfile -t -O "${#missing[@]}" missing < <(awk '
    FNR == 1 { if (NR > 1 && !found) print name; name = FILENAME; found = 0 }
    FNR <= 5 && /^(#|\/\/|\/\*|<!--|\.\\") SPDX-License-Identifier: / { found = 1; nextfile }
    FNR > 5 { nextfile }
    END { if (NR > 0 && !found) print name }' "${sources[@]}")
fi

if ! $check; then
  for f in "${missing[@]}"; do
    above=$(lines_above "$f")
    tmp=$(mktemp)
    comment_for "$f"
    { head -n "$above" "$f"; echo "$comment"; tail -n "+$((above + 1))" "$f"; } >"$tmp"
    cat "$tmp" >"$f" # keeps the file's mode
    rm -f "$tmp"
  done
fi

if $check; then
  if ((${#missing[@]})); then
    echo "source files without the line \"$id\" (scripts/spdx.sh adds it):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
  fi
  echo "every source file carries its licence line"
elif ((${#missing[@]})); then
  echo "licence line added to ${#missing[@]} files"
fi
