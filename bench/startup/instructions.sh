#!/bin/bash
# Instructions the start-up's own thread runs from the process start to the main window shown
# (callgrind, counted up to CFxMainWindowImpl::SetShown), for one or more builds in the same
# run: repeatable under any load, unlike the times of measure.sh. Work moved to the start-up's
# worker threads (fonts, modules, customisation files) is not counted: it is off the path to the
# window.
# The floor, measured in the same run: a bare Qt main window shown (bin/bench_startup_floor of
# the first build).
# Usage: bench/startup/instructions.sh BUILD_DIR [BUILD_DIR...]
set -u
[ $# -gt 0 ] || { echo "usage: instructions.sh BUILD_DIR [BUILD_DIR...]" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "instructions.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'QUIT\n' > "$work/quit.scr"
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
floor="$1/bin/bench_startup_floor"
if [ -x "$floor" ]; then
  mkdir -p "$work/floor"
  HOME="$work/floor" QT_QPA_PLATFORM=offscreen timeout 300 valgrind --tool=callgrind --separate-threads=yes \
    --dump-before='FloorWindowShown*' --callgrind-out-file="$work/floor/cg" "$floor" >/dev/null 2>&1
  count=$(grep -m1 '^summary:' "$work/floor/cg.1-01" 2>/dev/null | awk '{print $2}')
  printf '%-40s %7.1f M instructions to the window shown\n' "floor (a bare Qt main window)" \
    "$(awk -v c="${count:-0}" 'BEGIN {print c / 1e6}')"
fi
i=0
for build in "$@"; do
  i=$((i + 1))
  out="$work/$i"
  mkdir -p "$out/home"
  HOME="$out/home" QT_QPA_PLATFORM=offscreen timeout 300 valgrind --tool=callgrind --separate-threads=yes \
    --dump-before='CFxMainWindowImpl::SetShown*' --callgrind-out-file="$out/cg" \
    "$build/bin/vexil" -nologo -b "$work/quit.scr" >/dev/null 2>&1
  main=$(grep -m1 '^summary:' "$out/cg.1-01" 2>/dev/null | awk '{print $2}')
  [ -n "$main" ] || { echo "$build: the window was not shown" >&2; continue; }
  printf '%-40s %7.1f M instructions to the window shown\n' "$build" "$(awk -v c="$main" 'BEGIN {print c / 1e6}')"
done
