#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test through CTest; then builds the tests again with
# address and undefined-behaviour checks (build-asan/, no benchmarks) and runs them all once more. Any
# sanitizer report, leaks included, stops that test program with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
# Each pass's CTest starts a PostgreSQL server for the library tests and stops it; one left by a pass
# that was stopped midway is stopped here.
trap 'for d in build build-asan; do scripts/pg_test_server.sh stop "$d/tests/library/postgresql"; done' EXIT
scripts/build.sh -DPITCH_WERROR=ON
ctest --test-dir build --output-on-failure -j2

BUILD_DIR=build-asan scripts/build.sh -DPITCH_WERROR=ON -DPITCH_SANITIZE=ON -DPITCH_BENCH=OFF
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j2
