#!/usr/bin/env bash
# block-cost.sh — where the kernel spends its fixed cost per block.
#
# Counts instructions with callgrind (repeatable, whatever else the machine does) for the
# kernel_profile driver at 512- and 64-sample blocks, each over one and two stretches of
# 65536 frames, so that the 200 warm-up blocks cancel out. Prints instructions per stereo
# frame at 512 and 64 (and their ratio), the fixed cost per block, and the functions that
# carry it (self cost, or with -i inclusive cost).
#
# usage: bench/engine/profile/block-cost.sh [-i] [-n TOP] [MODE]
#   MODE is signal (default), compress or silence; BUILD_DIR defaults to <repo>/build.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
PROFILE="$BUILD/bench/engine/kernel_profile"
INCLUSIVE=no
TOP=40
MODE=signal

while [ $# -gt 0 ]; do
  case "$1" in
    -i) INCLUSIVE=yes; shift;;
    -n) TOP=$2; shift 2;;
    -h|--help) sed -n 2,13p "$0"; exit 0;;
    *) MODE=$1; shift;;
  esac
done

[ -x "$PROFILE" ] || { echo "no $PROFILE: build the kernel_profile target first" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "valgrind is needed" >&2; exit 1; }

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

for block in 512 64; do
  for stretch in 1 2; do
    valgrind --tool=callgrind --callgrind-out-file="$TMP/$block-$stretch.out" \
        "$PROFILE" "$MODE" "$block" $((stretch * 65536 / block)) > /dev/null 2>&1 &
  done
done
wait

for f in "$TMP"/*.out; do
  callgrind_annotate --threshold=100 --inclusive="$INCLUSIVE" "$f" 2> /dev/null | sed 's/,//g' > "${f%.out}.txt"
done

python3 - "$TMP" "$TOP" <<'PY'
import re, sys
folder, top = sys.argv[1], int(sys.argv[2])

def load(name):
    costs = {}
    for line in open(f"{folder}/{name}.txt"):
        m = re.match(r"\s*(\d+)\s+(?:\(\s*[\d.]+%\)\s+)?(\S.*)", line)
        if m and not m.group(2).startswith("=>"):
            costs[m.group(2).strip()] = int(m.group(1))
    return costs

runs = {k: load(k) for k in ("512-1", "512-2", "64-1", "64-2")}
frames, blocks = 65536, 65536 // 64 - 65536 // 512
rows = []
for name in set().union(*runs.values()):
    at512 = runs["512-2"].get(name, 0) - runs["512-1"].get(name, 0)
    at64 = runs["64-2"].get(name, 0) - runs["64-1"].get(name, 0)
    rows.append(((at64 - at512) / blocks, at512 / frames, at64 / frames, name))
rows.sort(reverse=True)

total = next(r for r in rows if r[3].startswith("PROGRAM TOTALS"))
print(f"instructions per stereo frame: 512 blocks {total[1]:.1f}, 64 blocks {total[2]:.1f}, "
      f"ratio {total[2] / total[1]:.3f}; fixed cost per block {total[0]:.0f}")
print(f"{'per block':>9} {'@512/frm':>8} {'@64/frm':>8}  function")
shown = 0
for fixed, at512, at64, name in rows:
    if name.startswith("PROGRAM TOTALS"):
        continue
    name = re.sub(r"\s*\[/.*\]$", "", name)
    print(f"{fixed:9.0f} {at512:8.1f} {at64:8.1f}  {name[:140]}")
    shown += 1
    if shown >= top:
        break
PY
