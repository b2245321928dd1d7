#!/usr/bin/env bash
# check-clang.sh — the clang check build: builds everything with clang in build-clang/, warnings
# as errors, and runs the whole suite. Run it after ./setup.sh (which installs clang's
# prerequisites and fetches the fonts).
#
# KALVOR_JOBS sets the parallelism (default: the number of processors); KALVOR_CHECK_BUILD_DIR
# the build folder.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KALVOR_CHECK_BUILD_DIR:-$ROOT/build-clang}"
JOBS="${KALVOR_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKALVOR_NPM_DIR="$ROOT/build-deps/node_modules" -DKALVOR_WARNINGS_AS_ERRORS=ON
cmake --build "$BUILD_DIR" --parallel "$JOBS"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"
