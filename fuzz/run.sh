#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for the given number of seconds (default 60), at most three at a
# time, one job each. Seeds come from the project's own files and from what the product writes.
#
#   fuzz/run.sh [seconds] [target ...]      targets: xml-reader preset-file user-folder
#                                                    state-restore pack-archive web-reply
#
# Findings (crash-*, timeout-*, leak-*) and each target's log land in build-fuzz/findings/<target>/;
# a finding that was fixed is kept as a regression input under tests/regressions/<target>/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KALVOR_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_PER_TARGET="${1:-60}"
shift || true
ALL_TARGETS=(xml-reader preset-file user-folder state-restore pack-archive web-reply)
if [ "$#" -gt 0 ]; then TARGETS=("$@"); else TARGETS=("${ALL_TARGETS[@]}"); fi
JOBS="${KALVOR_JOBS:-4}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

SANITIZE="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"

echo "== Configuring the fuzz build in $BUILD_DIR"
mkdir -p "$BUILD_DIR"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DKALVOR_FUZZ=ON -DKALVOR_BUILD_BENCHMARKS=OFF \
      -DKALVOR_NPM_DIR="$ROOT/build-deps/node_modules" > "$BUILD_DIR/configure.log" 2>&1 \
    || { cat "$BUILD_DIR/configure.log"; exit 1; }

echo "== Building the fuzz targets"
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target fuzz-all

echo "== Making the seed corpora"
CORPUS="$BUILD_DIR/corpus"
mkdir -p "$CORPUS"
"$BUILD_DIR/fuzz/fuzz-seeds" "$CORPUS" "$ROOT"
cp "$ROOT"/Resources/Presets/Factory/*.mbcprs "$CORPUS/preset-file/"
cp "$ROOT"/Resources/Presets/Factory/*.mbcprs "$CORPUS/xml-reader/"
for target in "${ALL_TARGETS[@]}"; do
    if [ -d "$ROOT/tests/regressions/$target" ]; then
        cp "$ROOT/tests/regressions/$target"/* "$CORPUS/$target/" 2>/dev/null || true
    fi
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_target() {
    local target="$1"
    local findings="$BUILD_DIR/findings/$target"
    local dictionary=()
    mkdir -p "$findings"
    if [ -f "$ROOT/fuzz/dictionaries/$target.dict" ]; then
        dictionary=("-dict=$ROOT/fuzz/dictionaries/$target.dict")
    fi
    local status=0
    (cd "$findings" && "$BUILD_DIR/fuzz/fuzz-$target" "$CORPUS/$target" \
        -max_total_time="$SECONDS_PER_TARGET" -jobs=1 -workers=1 -max_len=65536 -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" -print_final_stats=1 "${dictionary[@]}" > "$findings/fuzz.log" 2>&1) || status=$?
    # With -jobs the worker writes its own log in the folder it was started in.
    local log="$findings/fuzz-0.log"
    [ -f "$log" ] || log="$findings/fuzz.log"
    if ls "$findings" | grep -qE '^(crash|leak|timeout|oom)-'; then status=1; fi
    local stats
    stats="$(grep -E '^#[0-9]+.*cov:' "$log" | tail -1 || true)"
    echo "$target (exit $status): $stats; $(grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$log" | tr '\n' ' ')"
    return $status
}

echo "== Fuzzing ${TARGETS[*]} for $SECONDS_PER_TARGET s each, three at a time"
failed=0
running=0
for target in "${TARGETS[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge 3 ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done

if [ "$failed" -ne 0 ]; then
    echo "== Findings: see $BUILD_DIR/findings/"
    exit 1
fi
echo "== No findings"
