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

# The comment line for a file, or nothing when it is no source file.
comment_for() {
  case $1 in
  *.cpp | *.h | *.js) echo "// $id" ;;
  */CMakeLists.txt | CMakeLists.txt | *.cmake | *.sh | *.py) echo "# $id" ;;
  *.html) echo "<!-- $id -->" ;;
  *.css) echo "/* $id */" ;;
  *.1.in) echo ".\\\" $id" ;;
  *) head -c 2 "$1" | grep -q '^#!' && echo "# $id" ;;
  esac
  return 0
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

missing=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue # deleted but not yet committed
  line=$(comment_for "$f")
  [ -n "$line" ] || continue
  head -n 5 "$f" | grep -qE '^(#|//|/\*|<!--|\.\\") SPDX-License-Identifier: ' && continue
  missing+=("$f")
  $check && continue
  above=$(lines_above "$f")
  tmp=$(mktemp)
  { head -n "$above" "$f"; echo "$line"; tail -n "+$((above + 1))" "$f"; } >"$tmp"
  cat "$tmp" >"$f" # keeps the file's mode
  rm -f "$tmp"
done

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
