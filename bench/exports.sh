#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line's exports against their anchors (bench/exports.py says what each case does).
# Installs what is missing and builds first. Usage: bench/exports.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec /usr/bin/python3 bench/exports.py build "$@"
