#!/bin/bash
# Start-up time of the whole program: from the process start to the idle event loop (the
# moment the start-up drawing has been made), offscreen, in a fresh home, with "-nologo
# -perfmon". Runs the program RUNS times (default 5) and prints each time and the median.
# Usage: bench/startup/measure.sh [BUILD_DIR] [RUNS]
set -u
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
runs="${2:-5}"
program="$build/bin/vexil"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

times=()
for ((i = 1; i <= runs; i++)); do
  home=$(mktemp -d)
  log="$home/stderr.txt"
  : > "$log"
  start=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    QT_QPA_PLATFORM=offscreen "$program" -nologo -perfmon 2>"$log" >/dev/null &
  pid=$!
  ready=""
  for ((t = 0; t < 3000; t++)); do   # up to 30 s
    if grep -q "new drawing:" "$log"; then ready=$(date +%s%N); break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -z "$ready" ]; then
    echo "run $i: the program did not reach its event loop" >&2
    cat "$log" >&2
    rm -rf "$home"
    exit 1
  fi
  ms=$(( (ready - start) / 1000000 ))
  times+=("$ms")
  echo "run $i: ${ms} ms"
  rm -rf "$home"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "start-up to the idle event loop: median ${median} ms over ${runs} runs"
