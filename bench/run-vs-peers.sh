#!/usr/bin/env bash
# run-vs-peers.sh — the product kernel's benchmark and the open-source peer benchmark, side by side.
#
# Both measure ns per stereo frame at 48 kHz on the same signal (stereo pink noise whose RMS swings
# -20 +/- 12 dBFS at 0.5 Hz). The two are run alternately for several rounds so that load from other
# processes hits both alike; the minimum over all repetitions of all rounds is the "quiet machine"
# figure of each (the peer script reports its minimum the same way).
#
# usage: bench/run-vs-peers.sh [-r ROUNDS]
#   BUILD_DIR  build folder holding bench/engine/engine_bench (default: <repo>/build)
#   PEERS_DIR  the peer benchmark folder (default: <repo>/../shared/bench/peers); it needs
#              "run-peers.sh --install" once (Debian packages, as root).
# It prints every kernel figure, then the kernel with every feature on at 512-, 64- and 16-sample
# blocks and the small blocks' cost relative to 512, the cost of digital silence that has outlasted
# every tail, and last "ratio kernel/ZaMultiCompX2 R": the kernel with every feature on at 512-sample
# blocks over ZaMultiCompX2 with all three bands compressing ("act3") at 512-sample blocks.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
PEERS="${PEERS_DIR:-$ROOT/../shared/bench/peers}"
ROUNDS=3

while [ $# -gt 0 ]; do
  case "$1" in
    -r) ROUNDS=$2; shift 2;;
    -h|--help) sed -n 2,16p "$0"; exit 0;;
    *) echo "unknown option $1" >&2; exit 1;;
  esac
done

BENCH="$BUILD/bench/engine/engine_bench"
[ -x "$BENCH" ] || { echo "no $BENCH: build the engine_bench target first" >&2; exit 1; }
[ -x "$PEERS/run-peers.sh" ] || { echo "no peer benchmark in $PEERS" >&2; exit 1; }

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

for ((round = 1; round <= ROUNDS; round++)); do
  "$BENCH" --benchmark_filter='^Kernel' --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_format=json \
      > "$TMP/kernel-$round.json" 2> /dev/null
  "$PEERS/run-peers.sh" -f '^zam-mcx2\.act3$' -r 1 -s 2 -R 3 -b 512 -o "$TMP/peers-$round.log" \
      > "$TMP/peers-$round.txt" 2> /dev/null
  echo "# round $round/$ROUNDS done" >&2
done

python3 - "$TMP" "$ROUNDS" <<'PY'
import json, re, sys
folder, rounds = sys.argv[1], int(sys.argv[2])
kernel, zam = {}, []
for r in range(1, rounds + 1):
    for b in json.load(open(f"{folder}/kernel-{r}.json"))["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration":
            kernel.setdefault(b.get("run_name", b["name"]), []).append(b["ns/frame"] * 1e9)
    for line in open(f"{folder}/peers-{r}.txt"):
        m = re.match(r"\s*zam-mcx2\.act3\s*\|\s*([0-9.]+)\s*/\s*([0-9.]+)", line)
        if m:
            zam.append(float(m.group(1)))
if not zam:
    sys.exit("the peer benchmark gave no ZaMultiCompX2 figure (run run-peers.sh --install once?)")
print("ns per stereo frame at 48 kHz, minimum over %d rounds" % rounds)
for name, values in kernel.items():
    print("  kernel %-30s %7.1f" % (name, min(values)))
print("  %-37s %7.1f" % ("ZaMultiCompX2 act3/512", min(zam)))
k512, k64, k16 = (min(kernel["KernelAllFeatures/%d" % b]) for b in (512, 64, 16))
silence = min(kernel["KernelSilenceAfterSignal/512"])
print("every feature on, ns per frame: 512-sample blocks %.1f, 64-sample blocks %.1f, 16-sample blocks %.1f"
      % (k512, k64, k16))
print("64-sample blocks / 512-sample blocks: %.2f" % (k64 / k512))
print("16-sample blocks / 512-sample blocks: %.2f" % (k16 / k512))
print("silence after every tail: %.1f ns per frame, / signal: %.2f" % (silence, silence / k512))
print("ratio kernel/ZaMultiCompX2 %.2f" % (k512 / min(zam)))
PY
