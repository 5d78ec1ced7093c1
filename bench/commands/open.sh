#!/usr/bin/env bash
# Opening the 100,000-entity benchmark drawing (or COUNT entities) into a document, whole process: from the start
# of "vexil -nologo FILE" offscreen in a fresh home to its idle event loop (the first line it
# prints once the drawing is open), and its peak memory; beside the engine's bare read of the
# same file (bench_dxf FILE), the two taken in turn each round (a loaded machine slows both
# alike), their bests and medians and the ratios of each. Then the same for a drawing of one
# entity (what the program and the read hold whatever the drawing), and the peaks of both beside
# each other, whole and less that base (the memory each spends on the drawing itself). The peaks
# are told twice: at the idle event loop after the first picture, and once the graphics left for
# after it are all built; then where the pages of the latter are (bench/common/peak_pages.py).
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
opens=()
reads=()
peak_kb=""
settled_kb=""
read_mb=""
for ((i = 1; i <= runs; i++)); do
  open_once "$program" "$file" "$i" "$work"
  opens+=("$open_ms")
  if [ -z "$peak_kb" ] || [ "$open_peak_kb" -lt "$peak_kb" ]; then peak_kb=$open_peak_kb; fi
  if [ -z "$settled_kb" ] || [ "$open_settled_kb" -lt "$settled_kb" ]; then
    settled_kb=$open_settled_kb
    mv "$work/run.smaps" "$work/drawing.smaps" 2>/dev/null || true
  fi
  out="$("$bench" "$file")"
  read_ms=$(echo "$out" | awk '/^seconds/ {printf "%d", $2 * 1000 + 0.5}')
  reads+=("$read_ms")
  mb=$(echo "$out" | awk '/^peak_memory_MB/ {print $2}')
  if [ -z "$read_mb" ] || awk -v a="$mb" -v b="$read_mb" 'BEGIN { exit !(a < b) }'; then read_mb=$mb; fi
  echo "run $i: engine's bare read $(echo "$out" | awk '/^seconds/ {print $2}') s, peak memory $mb MB"
done
awk -v bo="$(printf '%s\n' "${opens[@]}" | sort -n | head -1)" -v mo="$(median_of "${opens[@]}")" \
    -v br="$(printf '%s\n' "${reads[@]}" | sort -n | head -1)" -v mr="$(median_of "${reads[@]}")" -v n="$runs" 'BEGIN {
  printf "to idle %.3f s best, %.3f s median; the engine'"'"'s bare read %.3f s best, %.3f s median (%d runs each, in turn): ", bo / 1000, mo / 1000, br / 1000, mr / 1000, n
  printf "best/best %.2f x, median/median %.2f x\n", bo / br, mo / mr }'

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
# The floor of any window program's base: a bare Qt main window shown offscreen (the start-up
# benchmark's floor), its peak memory once it has run a second. What the program holds at one
# entity beyond it is the frame's widgets, the engine and the program's own libraries.
floor="$build/bin/bench_startup_floor"
if [ -x "$floor" ]; then
  fhome="$(mktemp -d "$work/floor.XXXX")"
  mkdir -m 700 "$fhome/run"
  XDG_RUNTIME_DIR="$fhome/run" QT_QPA_PLATFORM=offscreen "$floor" --stay > /dev/null 2>&1 &
  fpid=$!
  sleep 1
  floor_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$fpid/status" 2> /dev/null || echo 0)
  kill "$fpid" 2> /dev/null || true
  wait "$fpid" 2> /dev/null || true
  awk -v f="$floor_kb" -v bp="$best_open_peak_kb" -v br="$base_read_mb" -v r="$read_mb" 'BEGIN {
    f /= 1024.0; bp /= 1024.0
    printf "a bare Qt main window shown: peak memory %.1f MB (the program at one entity %.1f MB, the bare read %.1f MB); ", f, bp, br
    printf "within 1.3 x the bare read the program could start in at most %.1f MB beside a drawing of the bare read'"'"'s size\n", 1.3 * r - (r - br) }'
fi
if [ -f "$work/drawing.smaps" ]; then
  echo "the pages of the program at $count entities once every graphic is built:"
  "$py" "$root/bench/common/peak_pages.py" "$work/drawing.smaps" "$build"
fi
if [ -f "$work/settled.smaps" ]; then
  echo "and at one entity:"
  "$py" "$root/bench/common/peak_pages.py" "$work/settled.smaps" "$build"
fi
