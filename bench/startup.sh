#!/usr/bin/env bash
# Median wall time of 30 starts of the program's windows against 30 starts of a bare Qt window, and of
# a Qt window holding one Chinese label.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench_startup
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
median() {
  for _ in $(seq 30); do
    s=$(date +%s%N); "$bin" "$1" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000))
  done | sort -n | sed -n 15p
}
"$bin" bare >/dev/null 2>&1; "$bin" app >/dev/null 2>&1 # warm the caches
bare=$(median bare)
label=$(median label)
app=$(median app)
echo "bare Qt window: ${bare} us; one Chinese label: ${label} us; program (all windows, main window shown): ${app} us"
awk -v a="$app" -v b="$bare" -v l="$label" 'BEGIN { printf "program / bare: %.2f, program / label: %.2f\n", a / b, a / l }'
