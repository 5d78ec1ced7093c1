# Sourced by the opening benchmarks: open_runs PROGRAM FILE RUNS WORK starts "PROGRAM -nologo
# FILE" offscreen in a fresh home RUNS times, prints each run's time from the start to the idle
# event loop (the first line it prints once the drawing is open and drawn), the CPU time the
# program had used by then (steadier on a loaded machine), its peak memory and what it then held
# of pages of libraries and fonts (files) and of its own memory, and leaves the best time in
# milliseconds in best_open_ms, the best CPU time in best_open_cpu_ms and the lowest peak memory
# in kilobytes in best_open_peak_kb. A large drawing's graphics that the first picture did not
# need are built after it, between events: each run then waits until the program's resident
# memory has stayed still for half a second (at most 20 s) and tells its peak once more, the
# lowest of which is left in best_settled_peak_kb, with a copy of that run's memory map (its
# /proc/PID/smaps) in WORK/settled.smaps for bench/common/peak_pages.py.
open_runs() {
  local program="$1" file="$2" runs="$3" work="$4"
  # The drawing is open, drawn and the program idle once the script run after it has printed
  # its marker: REDRAW paints the whole view at once (the script may run before the first
  # paint), then a SETVAR whose prompt echo is recognisable.
  printf 'REDRAW\nSETVAR USERI1 4711\n' > "$work/marker.scr"
  best_open_ms=""
  best_open_cpu_ms=""
  best_open_peak_kb=""
  best_settled_peak_kb=""
  local i tick files private settled rss last still
  tick=$(getconf CLK_TCK)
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
      if grep -q "4711" "$log"; then
        ready=$(date +%s%N)
        cpu_ms=$(awk -v tick="$tick" '{ print int(($14 + $15) * 1000 / tick) }' "/proc/$pid/stat")
        # The peak once more: the drawing may have been painted since it was last read.
        hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
        [ "$hwm" -gt "$peak" ] && peak=$hwm
        files=$(awk '/^RssFile/ {print $2}' "/proc/$pid/status")
        private=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status")
        # Then until the resident memory stays still: the graphics left for after the first
        # picture are built (a change of less than 64 kB is taken as none).
        last=0
        still=0
        for ((t = 0; t < 1000 && still < 25; t++)); do
          rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
          if [ -n "$rss" ] && [ $((rss - last)) -lt 64 ] && [ $((last - rss)) -lt 64 ]; then still=$((still + 1)); else still=0; last=$rss; fi
          sleep 0.02
        done
        settled=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
        cp "/proc/$pid/smaps" "$work/run.smaps" 2>/dev/null || true
        break
      fi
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
    local ms=$(( (ready - start) / 1000000 ))
    awk -v ms="$ms" -v cpu="$cpu_ms" -v kb="$peak" -v i="$i" -v files="$files" -v private="$private" \
      -v settled="$settled" \
      'BEGIN { printf "run %d: %.2f s to the idle event loop (CPU %.2f s), peak memory %.0f MB (then %.1f MB of library and font pages, %.1f MB its own); %.0f MB once every graphic is built\n", i, ms / 1000.0, cpu / 1000.0, kb / 1024.0, files / 1024.0, private / 1024.0, settled / 1024.0 }'
    if [ -z "$best_open_ms" ] || [ "$ms" -lt "$best_open_ms" ]; then best_open_ms=$ms; fi
    if [ -z "$best_open_cpu_ms" ] || [ "$cpu_ms" -lt "$best_open_cpu_ms" ]; then best_open_cpu_ms=$cpu_ms; fi
    if [ -z "$best_open_peak_kb" ] || [ "$peak" -lt "$best_open_peak_kb" ]; then best_open_peak_kb=$peak; fi
    if [ -z "$best_settled_peak_kb" ] || [ "$settled" -lt "$best_settled_peak_kb" ]; then
      best_settled_peak_kb=$settled
      mv "$work/run.smaps" "$work/settled.smaps" 2>/dev/null || true
    fi
  done
}
