#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first paint of the main window (splash left out), against three Qt baselines: a bare
# QMainWindow, one with a single Chinese label, and a plain Qt window doing the main window's work. The
# four programs run interleaved, round after round, so that a busy machine slows them alike; the
# medians and the program's ratios to each baseline are printed, with the peak memory at that paint.
# Usage: bench/startup.sh [rounds]   (default 21; installs what is missing and builds first)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
bin=build/bench/bench_startup
rounds=${1:-21}
modes=(app bare label same)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QT_LOGGING_RULES='qt.qpa.*=false'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for mode in "${modes[@]}"; do PITCH_BENCH_T0=$EPOCHREALTIME "$bin" "$mode" >/dev/null 2>&1; done # warm the caches
for ((r = 0; r < rounds; ++r)); do
  for ((i = 0; i < ${#modes[@]}; ++i)); do
    mode=${modes[(i + r) % ${#modes[@]}]} # each round starts with the next mode
    PITCH_BENCH_T0=$EPOCHREALTIME "$bin" "$mode" >>"$out/$mode" 2>/dev/null
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A us kib
for mode in "${modes[@]}"; do
  us[$mode]=$(cut -d' ' -f1 "$out/$mode" | median)
  kib[$mode]=$(cut -d' ' -f2 "$out/$mode" | median)
done
echo "time to the main window's first paint, median of $rounds interleaved runs ($QT_QPA_PLATFORM):"
printf '  %-6s %8s us  %7s KiB peak\n' app "${us[app]}" "${kib[app]}" bare "${us[bare]}" "${kib[bare]}" \
  label "${us[label]}" "${kib[label]}" same "${us[same]}" "${kib[same]}"
for base in bare label same; do
  awk -v a="${us[app]}" -v b="${us[$base]}" -v ma="${kib[app]}" -v mb="${kib[$base]}" -v n="$base" \
    'BEGIN { printf "  program / %-5s time %.2f, memory %.2f\n", n, a / b, ma / mb }'
done
