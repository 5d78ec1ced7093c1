#!/usr/bin/env bash
# Opening the 100,000-entity benchmark drawing (or COUNT entities) into a document, whole process: from the start
# of "vexil -nologo FILE" offscreen in a fresh home to its idle event loop (the first line it
# prints once the drawing is open), and its peak memory; beside the engine's bare read of the
# same file (bench_dxf FILE) in the same run. Then the same for a drawing of one entity (what the
# program and the read hold whatever the drawing), and the peaks of both beside each other, whole
# and less that base (the memory each spends on the drawing itself). The peaks are told twice: at
# the idle event loop after the first picture, and once the graphics left for after it are all
# built; then where the pages of the latter are (bench/common/peak_pages.py).
# Usage: bench/commands/open.sh [BUILD_DIR] [RUNS] [COUNT]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
count="${3:-100000}"
program="$build/bin/vexil"
bench="$build/bin/bench_dxf"
py=/usr/bin/python3
[ -x "$program" ] || { echo "open.sh: no program at $program" >&2; exit 1; }
[ -x "$bench" ] || { echo "open.sh: $bench is not built" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/bench100k.dxf"
"$py" "$root/bench/common/make_drawing.py" "$file" "$count"

source "$root/bench/common/open_runs.sh"
open_runs "$program" "$file" "$runs" "$work"
peak_kb=$best_open_peak_kb
settled_kb=$best_settled_peak_kb
mv "$work/settled.smaps" "$work/drawing.smaps" 2>/dev/null || true
out="$("$bench" "$file")"
read_mb=$(echo "$out" | awk '/^peak_memory_MB/ {print $2}')
echo "engine's bare read: $(echo "$out" | awk '/^seconds/ {print $2}') s, peak memory $read_mb MB"

one="$work/one.dxf"
"$py" "$root/bench/common/make_drawing.py" "$one" 1
echo "a drawing of one entity:"
open_runs "$program" "$one" "$runs" "$work"
base_read_mb=$("$bench" "$one" | awk '/^peak_memory_MB/ {print $2}')
settled_base_kb=$best_settled_peak_kb
awk -v p="$peak_kb" -v r="$read_mb" -v bp="$best_open_peak_kb" -v br="$base_read_mb" -v n="$count" 'BEGIN {
  p /= 1024.0; bp /= 1024.0
  printf "peak memory at %d entities: the program %.1f MB, the bare read %.1f MB: %.2f x; ", n, p, r, p / r
  printf "at one entity %.1f MB and %.1f MB; the drawing itself: %.1f MB beside %.1f MB: %.2f x\n", bp, br, p - bp, r - br, (p - bp) / (r - br) }'
awk -v p="$settled_kb" -v r="$read_mb" -v bp="$settled_base_kb" -v br="$base_read_mb" -v n="$count" 'BEGIN {
  p /= 1024.0; bp /= 1024.0
  printf "once every graphic is built: the program %.1f MB, %.2f x the bare read; at one entity %.1f MB; the drawing itself %.1f MB: %.2f x\n", p, p / r, bp, p - bp, (p - bp) / (r - br) }'
if [ -f "$work/drawing.smaps" ]; then
  echo "the pages of the program at $count entities once every graphic is built:"
  "$py" "$root/bench/common/peak_pages.py" "$work/drawing.smaps" "$build"
fi
if [ -f "$work/settled.smaps" ]; then
  echo "and at one entity:"
  "$py" "$root/bench/common/peak_pages.py" "$work/settled.smaps" "$build"
fi
