#!/usr/bin/env bash
# Opening the 100,000-entity benchmark drawing into a document, whole process: from the start
# of "vexil -nologo FILE" offscreen in a fresh home to its idle event loop (the first line it
# prints once the drawing is open), and its peak memory; beside the engine's bare read of the
# same file (bench_dxf FILE) in the same run.
# Usage: bench/commands/open.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
program="$build/bin/vexil"
bench="$build/bin/bench_dxf"
py=/usr/bin/python3
[ -x "$program" ] || { echo "open.sh: no program at $program" >&2; exit 1; }
[ -x "$bench" ] || { echo "open.sh: $bench is not built" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/bench100k.dxf"
"$py" "$root/bench/common/make_drawing.py" "$file"

# The drawing is open and the program idle once the script run after it has printed its
# marker: a script of one SETVAR whose prompt echo is recognisable.
echo "SETVAR USERI1 4711" > "$work/marker.scr"
for ((i = 1; i <= runs; i++)); do
  home="$(mktemp -d "$work/home.XXXX")"
  log="$home/stderr.txt"
  : > "$log"
  mkdir -m 700 "$home/run"
  start=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen "$program" -nologo -b "$work/marker.scr" "$file" 2>"$log" >/dev/null &
  pid=$!
  ready=""
  peak=0
  for ((t = 0; t < 12000; t++)); do   # up to 120 s
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
    if grep -q "4711" "$log"; then ready=$(date +%s%N); break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$ready" ]; then
    echo "run $i: the program did not open the drawing" >&2
    tail -20 "$log" >&2
    exit 1
  fi
  awk -v ms=$(( (ready - start) / 1000000 )) -v kb="$peak" -v i="$i" \
    'BEGIN { printf "run %d: %.2f s to the idle event loop, peak memory %.0f MB\n", i, ms / 1000.0, kb / 1024.0 }'
done
out="$("$bench" "$file")"
echo "engine's bare read: $(echo "$out" | awk '/^seconds/ {print $2}') s, peak memory $(echo "$out" | awk '/^peak_memory_MB/ {print $2}') MB"
