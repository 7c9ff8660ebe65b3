#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing to build and run the program, builds it alone (no tests, no benchmarks) and
# starts it. Without a display it starts it on a virtual display, saves a screenshot of the screen after
# start-up and stops it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
# Warnings as errors, as scripts/test.sh builds: a test run after this one compiles nothing again.
TARGET=pitchchart scripts/build.sh -DPITCH_WERROR=ON
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/pitchchart
fi
shot="$PWD/build/screenshot-main-window.png"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  build/pitchchart & pid=$!
  sleep 4
  import -window root "$1"
  kill "$pid"' _ "$shot"
echo "No display: the program ran on a virtual display. Screenshot of the main window: $shot"
