#!/usr/bin/env bash
# The stages of opening a drawing of COUNT entities (100,000 by default) in one process, counted
# in instructions under callgrind, which a loaded machine does not change: the engine's bare
# read beside the view's layout and its first paint (the work between the read and the first
# picture), the rest of the graphics built after the paint, and the spatial index packed on its
# worker thread meanwhile. One run of bench_open_stages, which reads the file twice.
# Usage: bench/render/open_instructions.sh [BUILD_DIR] [COUNT]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
count="${2:-100000}"
bench="$build/bin/bench_open_stages"
[ -x "$bench" ] || { echo "open_instructions.sh: $bench is not built" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "open_instructions.sh: valgrind is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/drawing.dxf"
/usr/bin/python3 "$root/bench/common/make_drawing.py" "$file" "$count"
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" "$bench" "$file" 1 \
  > "$work/out.txt" 2> "$work/valgrind.txt" &
pid=$!
wait "$pid"
profile="$work/cg.$pid"
[ -f "$profile" ] || { echo "open_instructions.sh: callgrind wrote no profile" >&2; exit 1; }
callgrind_annotate --inclusive=yes --threshold=100 "$profile" > "$work/annotated.txt" 2>/dev/null
# The inclusive count of the first function whose name matches.
count_of() {
  awk -v pattern="$1" 'index($0, pattern) { gsub(",", "", $1); print $1; exit }' "$work/annotated.txt"
}
reads=$(count_of "OdDbDatabase::readFile(")
layout=$(count_of "CFxDisplayDeviceImpl::InitializeLayout(")
paint=$(count_of "CFxDisplayDeviceImpl::Paint(")
rest=$(count_of "CFxScene::BuildPending(")
index=$(count_of "CFxSpatialIndex::Rebuild(")
awk -v reads="${reads:-0}" -v layout="${layout:-0}" -v paint="${paint:-0}" -v rest="${rest:-0}" -v packed="${index:-0}" \
    -v count="$count" 'BEGIN {
  read = reads / 2
  if (read <= 0) { print "open_instructions.sh: no read was counted" > "/dev/stderr"; exit 1 }
  printf "%d entities, instructions (millions): bare read %.1f; layout %.1f + first paint %.1f = %.1f (read, layout and first paint %.2f x the read)\n",
         count, read / 1e6, layout / 1e6, paint / 1e6, (layout + paint) / 1e6, (read + layout + paint) / read
  printf "after the first paint: the rest of the graphics %.1f; the spatial index on its worker thread %.1f\n",
         rest / 1e6, packed / 1e6
}'
