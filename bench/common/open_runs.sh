# Sourced by the opening benchmarks: open_runs PROGRAM FILE RUNS WORK starts "PROGRAM -nologo
# FILE" offscreen in a fresh home RUNS times, prints each run's time from the start to the idle
# event loop (the first line it prints once the drawing is open and drawn), the CPU time the
# program had used by then (steadier on a loaded machine), its peak memory and what it then held
# of pages of libraries and fonts (files) and of its own memory, and leaves the best time in
# milliseconds in best_open_ms, the best CPU time in best_open_cpu_ms, the lowest peak memory
# in kilobytes in best_open_peak_kb, and the medians of the times in median_open_ms and
# median_open_cpu_ms. open_once PROGRAM FILE RUN WORK is one such run (numbered RUN), which
# leaves its figures in open_ms, open_cpu_ms and open_peak_kb: a benchmark that alternates the
# program with another measure calls it once per round. A large drawing's graphics that the
# first picture did not need are built after it, between events: each run then waits until the
# program's resident memory has stayed still for half a second (at most 20 s) and tells its peak
# once more (open_settled_kb; the lowest of open_runs in best_settled_peak_kb), with a copy of
# that run's memory map (its /proc/PID/smaps) in WORK/run.smaps (open_runs keeps the lowest
# run's as WORK/settled.smaps) for bench/common/peak_pages.py.

# The median of the numbers given (the mean of the middle two for an even count).
median_of() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Microseconds now, from the shell itself (no process started to tell it).
now_us() {
  local t=$EPOCHREALTIME
  echo "${t/./}"
}

open_once() {
  local program="$1" file="$2" i="$3" work="$4"
  # The drawing is open, drawn and the program idle once the script run after it has printed
  # its marker: REDRAW paints the whole view at once (the script may run before the first
  # paint), then a SETVAR whose prompt echo is recognisable. Its error stream is read through
  # a pipe as it is written, so that the marker is seen the moment it comes (no polling
  # interval, no process started per look, on the clock of the shell itself); the peak memory is
  # the process's high-water mark then.
  printf 'REDRAW\nSETVAR USERI1 4711\n' > "$work/marker.scr"
  local tick home log pipe start pid ready="" line deadline cpu_ms peak files private
  tick=$(getconf CLK_TCK)
  home="$(mktemp -d "$work/home.XXXX")"
  log="$home/stderr.txt"
  pipe="$home/stderr.pipe"
  : > "$log"
  mkdir -m 700 "$home/run"
  mkfifo "$pipe"
  start=$(now_us)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen "$program" -nologo -b "$work/marker.scr" "$file" 2>"$pipe" >/dev/null &
  pid=$!
  deadline=$(( start + 120000000 ))   # 120 s
  exec {fd}<"$pipe"
  while IFS= read -r -t 120 -u "$fd" line; do
    printf '%s\n' "$line" >> "$log"
    if [[ $line == *4711* ]]; then
      ready=$(now_us)
      cpu_ms=$(awk -v tick="$tick" '{ print int(($14 + $15) * 1000 / tick) }' "/proc/$pid/stat")
      peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
      files=$(awk '/^RssFile/ {print $2}' "/proc/$pid/status")
      private=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status")
      break
    fi
    [ "$(now_us)" -lt "$deadline" ] || break
  done
  local settled=0 rss last=0 still=0 t drain=""
  if [ -n "$ready" ]; then
    # Until the resident memory stays still (a change of less than 64 kB is taken as none),
    # the error stream drained meanwhile so that the program never waits on it.
    cat <&"$fd" >> "$log" &
    drain=$!
    for ((t = 0; t < 1000 && still < 25; t++)); do
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
      if [ -n "$rss" ] && [ $((rss - last)) -lt 64 ] && [ $((last - rss)) -lt 64 ]; then still=$((still + 1)); else still=0; last=$rss; fi
      sleep 0.02
    done
    settled=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    cp "/proc/$pid/smaps" "$work/run.smaps" 2>/dev/null || true
  fi
  kill -TERM "$pid" 2>/dev/null || true
  exec {fd}<&-
  wait "$pid" 2>/dev/null || true
  [ -z "$drain" ] || wait "$drain" 2>/dev/null || true
  if [ -z "$ready" ]; then
    echo "run $i: the program did not open the drawing" >&2
    tail -20 "$log" >&2
    exit 1
  fi
  rm -rf "$home"
  open_ms=$(( (ready - start) / 1000 ))
  open_cpu_ms=$cpu_ms
  open_peak_kb=$peak
  open_settled_kb=$settled
  awk -v ms="$open_ms" -v cpu="$cpu_ms" -v kb="$peak" -v i="$i" -v files="$files" -v private="$private" \
    -v settled="$settled" \
    'BEGIN { printf "run %d: %.3f s to the idle event loop (CPU %.2f s), peak memory %.0f MB (then %.1f MB of library and font pages, %.1f MB its own); %.0f MB once every graphic is built\n", i, ms / 1000.0, cpu / 1000.0, kb / 1024.0, files / 1024.0, private / 1024.0, settled / 1024.0 }'
}

open_runs() {
  local program="$1" file="$2" runs="$3" work="$4"
  best_open_ms=""
  best_open_cpu_ms=""
  best_open_peak_kb=""
  best_settled_peak_kb=""
  local i times=() cpus=()
  for ((i = 1; i <= runs; i++)); do
    open_once "$program" "$file" "$i" "$work"
    times+=("$open_ms")
    cpus+=("$open_cpu_ms")
    if [ -z "$best_open_ms" ] || [ "$open_ms" -lt "$best_open_ms" ]; then best_open_ms=$open_ms; fi
    if [ -z "$best_open_cpu_ms" ] || [ "$open_cpu_ms" -lt "$best_open_cpu_ms" ]; then best_open_cpu_ms=$open_cpu_ms; fi
    if [ -z "$best_open_peak_kb" ] || [ "$open_peak_kb" -lt "$best_open_peak_kb" ]; then best_open_peak_kb=$open_peak_kb; fi
    if [ -z "$best_settled_peak_kb" ] || [ "$open_settled_kb" -lt "$best_settled_peak_kb" ]; then
      best_settled_peak_kb=$open_settled_kb
      mv "$work/run.smaps" "$work/settled.smaps" 2>/dev/null || true
    fi
  done
  median_open_ms=$(median_of "${times[@]}")
  median_open_cpu_ms=$(median_of "${cpus[@]}")
}
