#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_unprivileged.sh PROGRAM [ARGS...]: runs a test program as the unprivileged user 65534 (nobody) when
# CTest runs as root (as CI does), so that the cases root cannot test (access() lets root write any file)
# run too. The program is copied into a fresh folder under /tmp with mode 0777, which is also its TMPDIR.
# Exits 77, which CTest counts as skipped, when not root (the program then runs those cases itself) or when
# no such user or no setpriv (util-linux) is there.
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "not running as root: $(basename "$program") runs its permission cases itself"
  exit 77
fi
if ! command -v setpriv >/dev/null || ! getent passwd 65534 >/dev/null; then
  echo "no setpriv or no user 65534: cannot run $(basename "$program") as an unprivileged user"
  exit 77
fi
work=$(mktemp -d /tmp/pitch-unprivileged.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0777 "$work"
install -m 0755 "$program" "$work/"
cd "$work"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME="$work" TMPDIR="$work" PITCH_TEST_UNPRIVILEGED=1 "./$(basename "$program")" "$@"
