#!/bin/bash
# The dynamic loader's share of a start, for one or more builds in the same run: the program
# is started RUNS times per build (alternating) with the loader's statistics on, and the best
# loader time (in processor cycles) is printed with the relocation counts, which do not vary.
# Usage: bench/startup/loader.sh RUNS BUILD_DIR [BUILD_DIR...]
set -u
runs="${1:?runs}"
shift
[ $# -gt 0 ] || { echo "usage: loader.sh RUNS BUILD_DIR [BUILD_DIR...]" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
declare -A best relocs relative
for ((i = 0; i < runs; i++)); do
  for build in "$@"; do
    # The program's own statistics come last (the first are those of a helper it may run).
    stats=$(HOME="$home" QT_QPA_PLATFORM=offscreen LD_DEBUG=statistics timeout 3 "$build/bin/vexil" -nologo 2>&1 >/dev/null \
      | grep -E 'total startup time|number of relocations:|relative relocations' | tail -3)
    cycles=$(echo "$stats" | sed -n 's/.*dynamic loader: \([0-9]*\) cycles.*/\1/p')
    [ -n "$cycles" ] || continue
    relocs[$build]=$(echo "$stats" | sed -n 's/.*number of relocations: \([0-9]*\).*/\1/p')
    relative[$build]=$(echo "$stats" | sed -n 's/.*relative relocations: \([0-9]*\).*/\1/p')
    if [ -z "${best[$build]:-}" ] || [ "$cycles" -lt "${best[$build]}" ]; then best[$build]=$cycles; fi
  done
done
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg); best of $runs starts"
for build in "$@"; do
  printf '%-40s loader %6.1f M cycles, %6s symbol relocations, %6s relative\n' "$build" \
    "$(awk -v c="${best[$build]:-0}" 'BEGIN {print c / 1e6}')" "${relocs[$build]:-?}" "${relative[$build]:-?}"
done
