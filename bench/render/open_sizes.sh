#!/usr/bin/env bash
# Opening drawings of 10,000, 100,000 and 1,000,000 entities (or the COUNTS given): for each, the
# stages of the open inside one process (bench_open_stages: time and fresh pages of each stage
# beside the engine's bare read), then the whole program run by a script that quits at once,
# "vexil -nologo -b quit.scr FILE" offscreen in a fresh home, taken in turn with the engine's bare
# read of the same file (bench_dxf FILE) each round, and the same program with no drawing: the
# medians of each, and the share of the open (the program with the drawing less the program
# without) beside the bare read. The wall times, the CPU times, and the minor page faults (fresh
# pages) and peak memory of the whole program.
# Usage: bench/render/open_sizes.sh [BUILD_DIR] [RUNS] [COUNTS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
shift $(( $# > 2 ? 2 : $# ))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 100000 1000000)
program="$build/bin/vexil"
read_bench="$build/bin/bench_dxf"
stages="$build/bin/bench_open_stages"
py=/usr/bin/python3
for b in "$program" "$read_bench" "$stages"; do
  [ -x "$b" ] || { echo "open_sizes.sh: $b is not built" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "open_sizes.sh: needs /usr/bin/time" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$root/bench/common/open_runs.sh"   # median_of
printf 'QUIT\n' > "$work/quit.scr"

# One run of the program on the file (none: no drawing): leaves wall and CPU seconds, minor faults
# and peak kB in run_wall, run_cpu, run_faults, run_kb.
program_once() {
  local home
  home="$(mktemp -d "$work/home.XXXX")"
  mkdir -m 700 "$home/run"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%e %U %S %R %M' -o "$home/time.txt" \
    "$program" -nologo -b "$work/quit.scr" "$@" > /dev/null 2> "$home/stderr.txt" < /dev/null || {
    echo "open_sizes.sh: the program failed on $*" >&2
    tail -5 "$home/stderr.txt" >&2
    exit 1
  }
  read -r run_wall user sys run_faults run_kb < "$home/time.txt"
  run_cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  rm -rf "$home"
}

walls=() cpus=()
for ((i = 1; i <= runs; i++)); do
  program_once
  walls+=("$run_wall")
  cpus+=("$run_cpu")
done
base_wall=$(median_of "${walls[@]}")
base_cpu=$(median_of "${cpus[@]}")
base_faults=$run_faults
base_kb=$run_kb
echo "the program with no drawing: ${base_wall} s (CPU ${base_cpu} s), ${base_faults} minor faults, peak $((base_kb / 1024)) MB (median of $runs)"

for count in "${counts[@]}"; do
  file="$work/drawing$count.dxf"
  "$py" "$root/bench/common/make_drawing.py" "$file" "$count"
  echo "== $count entities ($(du -h "$file" | cut -f1))"
  QT_QPA_PLATFORM=offscreen "$stages" "$file" "$runs" | sed -n '/^stages of the open/,$p'
  walls=() cpus=() faults=() kbs=() reads=()
  for ((i = 1; i <= runs; i++)); do
    program_once "$file"
    walls+=("$run_wall")
    cpus+=("$run_cpu")
    faults+=("$run_faults")
    kbs+=("$run_kb")
    reads+=("$("$read_bench" "$file" | awk '/^seconds/ {print $2}')")
  done
  awk -v w="$(median_of "${walls[@]}")" -v c="$(median_of "${cpus[@]}")" -v f="$(median_of "${faults[@]}")" \
      -v kb="$(median_of "${kbs[@]}")" -v r="$(median_of "${reads[@]}")" -v bw="$base_wall" -v bc="$base_cpu" \
      -v bf="$base_faults" -v n="$runs" 'BEGIN {
    printf "the program opening it by a script and quitting: %.3f s (CPU %.2f s), %d minor faults, peak %.0f MB; ", w, c, f, kb / 1024
    printf "the bare read %.3f s (medians of %d, in turn)\n", r, n
    printf "the open'"'"'s share (less the program with no drawing): %.3f s, %.2f x the bare read (CPU %.2f s), %d more faults; ", w - bw, (w - bw) / r, c - bc, f - bf
    printf "the whole program %.2f x the bare read\n", w / r }'
done
