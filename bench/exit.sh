#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The exit save of a full game through the real windows, against a plain write of the same files
# (bench/bench_exit.cpp says what each argument does). Installs what is missing and builds first.
# "cold" runs each exit save as the first of a process of its own, as a user's exit is.
# Usage: bench/exit.sh [rounds | cold [rounds] | once | setup]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/bench/bench_exit "$@"
