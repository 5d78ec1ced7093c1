#!/usr/bin/env bash
# Opening the 100,000-entity benchmark drawing (or COUNT entities) into a document, whole process: from the start
# of "vexil -nologo FILE" offscreen in a fresh home to its idle event loop (the first line it
# prints once the drawing is open), and its peak memory; beside the engine's bare read of the
# same file (bench_dxf FILE) in the same run.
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
out="$("$bench" "$file")"
echo "engine's bare read: $(echo "$out" | awk '/^seconds/ {print $2}') s, peak memory $(echo "$out" | awk '/^peak_memory_MB/ {print $2}') MB"
