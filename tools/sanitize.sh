#!/usr/bin/env bash
# sanitize.sh — builds the whole project with a sanitizer, in a build folder of its own, and runs
# the whole test suite through ctest.
#
# usage: tools/sanitize.sh address|thread [CTEST ARGUMENTS...]
#   address  AddressSanitizer with UndefinedBehaviorSanitizer (and LeakSanitizer), in build-asan/
#   thread   ThreadSanitizer, in build-tsan/
#
# Further arguments go to ctest, e.g. `tools/sanitize.sh address -R plugin_tests`.
# KALVOR_JOBS sets the build's and ctest's parallelism (default: the number of processors),
# KALVOR_SANITIZE_BUILD_DIR the build folder, KALVOR_CMAKE_ARGS extra configure arguments
# (CC=clang CXX=clang++ in the environment builds with clang on a fresh folder).
#
# Any sanitizer report fails the test it comes from (the sanitizers' exit codes); the tests run
# the built VST3 bundle and tools/host/kalvor-host, which inherit the options set here. The only
# reports silenced are those inside JUCE listed, with their reasons, in tools/sanitizers/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MODE="${1:-}"

case "$MODE" in
    address) DEFAULT_DIR="$ROOT/build-asan" ;;
    thread)  DEFAULT_DIR="$ROOT/build-tsan" ;;
    *) sed -n 2,16p "$0" >&2; exit 2 ;;
esac
shift

BUILD_DIR="${KALVOR_SANITIZE_BUILD_DIR:-$DEFAULT_DIR}"
JOBS="${KALVOR_JOBS:-$(nproc)}"
SUPPRESSIONS="$ROOT/tools/sanitizers"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

echo "== Configuring $BUILD_DIR ($MODE)"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKALVOR_NPM_DIR="$ROOT/build-deps/node_modules" -DKALVOR_SANITIZER="$MODE" ${KALVOR_CMAKE_ARGS:-}

echo "== Building"
cmake --build "$BUILD_DIR" --parallel "$JOBS"

# Every process the tests start (test executables, the console host, the host that loads the
# bundle) takes these from the environment.
if [ "$MODE" = address ]; then
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:suppressions=$SUPPRESSIONS/asan.supp"
    export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$SUPPRESSIONS/ubsan.supp"
else
    export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$SUPPRESSIONS/tsan.supp"
fi

echo "== Running the tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" "$@"
