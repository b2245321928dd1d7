#!/usr/bin/env bash
# check-clang.sh — the clang check build: builds with clang in build-clang/, warnings as errors,
# and runs the tests. Run it after ./setup.sh (which installs clang and fetches the fonts).
#
# usage: tools/check-clang.sh [engine]
#   (no argument)  everything, and the whole suite
#   engine         only the DSP engine, its tests and the kernel_profile driver (a few minutes of
#                  one processor); when the GCC build in build/ has its kernel_profile, the two
#                  compilers' output fingerprints must be identical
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

if [ "${1:-}" = engine ]; then
    cmake --build "$BUILD_DIR" --parallel "$JOBS" --target kalvor_engine engine_tests kernel_profile
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" -L engine

    GCC_PROFILE="$ROOT/build/bench/engine/kernel_profile"
    if [ -x "$GCC_PROFILE" ]; then
        diff <("$GCC_PROFILE" fingerprint) <("$BUILD_DIR/bench/engine/kernel_profile" fingerprint)
        echo "clang and GCC render the same bits"
    fi
else
    cmake --build "$BUILD_DIR" --parallel "$JOBS"
    ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"
fi
