#!/bin/bash
# Start-up time of the whole program beside its peer and its floor, on one virtual display: from the process
# start to its main window shown (a visible top-level window with the program's title), and for
# Vexil also to its start-up drawing made (the "Current drawing:" line, which the program writes
# to its standard output).
# Vexil is timed twice: as a drafter starts it every day, in a home where it has started before
# (a copy of one made before the runs, outside the times), and at its first start in a fresh home,
# where it first copies its profile and support files into the user's folders.
# Each program starts RUNS times (default 5) in a fresh home; each time and the medians are
# printed. The peer is LibreCAD, started as a user who has answered its first-start dialog (Debian's librecad),
# left out when it is not installed. The floor is a bare Qt main window (bin/bench_startup_floor
# --stay, titled "Floor"): how soon any Qt Widgets program shows a window on this machine.
# Usage: bench/startup/measure.sh [BUILD_DIR] [RUNS]
set -u
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
runs="${2:-5}"
program="$build/bin/vexil"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "measure.sh needs Xvfb and xdotool" >&2; exit 1; }

# Xvfb picks a free display itself and writes its number to the file. It does not reset when its
# last client leaves: the window searches connect and leave all the time, and a program that
# connects while the server resets fails to start.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 3>"$displayfile" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 1 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
display=":$(head -n1 "$displayfile")"
[ "$display" != ":" ] || { echo "measure.sh: Xvfb did not start" >&2; exit 1; }

now() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# start_one NAME-PATTERN LOG-LINE-OR-EMPTY COMMAND...: prints "shown-ms drawing-ms" (drawing-ms
# is 0 without a log line), or fails when the window does not come within 30 s. The home is
# fresh, or a copy of $home_from when that is set.
home_from=
start_one() {
  local pattern="$1" line="$2"
  shift 2
  local home log start shown="" drawn=""
  home=$(mktemp -d)
  [ -z "$home_from" ] || cp -a "$home_from/." "$home/"
  # A runtime folder of its own: no other running instance of the user takes the start over.
  mkdir -p -m 700 "$home/run"
  # LibreCAD's first start asks for units and language in a dialog before its window: its fresh
  # home says that was done, and that no splash screen is wanted (as Vexil's -nologo).
  mkdir -p "$home/.config/LibreCAD"
  printf '[Startup]\nFirstLoad=0\nShowSplash=0\n' > "$home/.config/LibreCAD/LibreCAD.conf"
  log="$home/stderr.txt"
  : > "$log"
  start=$(now)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" DISPLAY="$display" \
    "$@" >"$log" 2>&1 &
  local pid=$!
  for ((t = 0; t < 3000; t++)); do
    if [ -z "$shown" ] && DISPLAY="$display" xdotool search --all --onlyvisible --pid "$pid" --name "$pattern" >/dev/null 2>&1; then
      shown=$(now)
    fi
    if [ -n "$line" ] && [ -z "$drawn" ] && grep -q "$line" "$log"; then drawn=$(now); fi
    if [ -n "$shown" ] && { [ -z "$line" ] || [ -n "$drawn" ]; }; then break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  kill -TERM "$pid" 2>/dev/null
  sleep 0.2
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$shown" ] || tail -5 "$log" >&2
  rm -rf "$home"
  [ -n "$shown" ] || return 1
  echo "$(( (shown - start) / 1000000 )) $(( ${drawn:-$start} > start ? (${drawn:-$start} - start) / 1000000 : 0 ))"
}

# The home Vexil has started in before: one start that quits once the start-up is done.
prepared=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"; rm -rf "$prepared"' EXIT
printf 'QUIT\n' > "$prepared/quit.scr"
mkdir -m 700 "$prepared/run"
HOME="$prepared" XDG_CONFIG_HOME="$prepared/.config" XDG_DATA_HOME="$prepared/.local/share" XDG_RUNTIME_DIR="$prepared/run" DISPLAY="$display" \
  timeout 60 "$program" -nologo -b "$prepared/quit.scr" >/dev/null 2>&1
rm -f "$prepared/quit.scr"

vexil_shown=() vexil_drawn=() first_shown=() first_drawn=() peer_shown=() floor_shown=()
peer=$(command -v librecad || true)
floor="$build/bin/bench_startup_floor"
[ -x "$floor" ] || floor=
for ((i = 1; i <= runs; i++)); do
  # Alternate the programs so that both meet the same state of the machine.
  home_from="$prepared"
  r=$(start_one "Vexil" "Current drawing:" "$program" -nologo) || { echo "run $i: Vexil showed no window" >&2; exit 1; }
  home_from=
  vexil_shown+=("${r% *}") vexil_drawn+=("${r#* }")
  line="run $i: Vexil window ${r% *} ms, drawing ${r#* } ms"
  r=$(start_one "Vexil" "Current drawing:" "$program" -nologo) || { echo "run $i: Vexil showed no window at its first start" >&2; exit 1; }
  first_shown+=("${r% *}") first_drawn+=("${r#* }")
  line="$line; first start window ${r% *} ms, drawing ${r#* } ms"
  if [ -n "$peer" ]; then
    p=$(start_one "LibreCAD" "" "$peer") && { peer_shown+=("${p% *}"); line="$line; LibreCAD window ${p% *} ms"; }
  fi
  if [ -n "$floor" ]; then
    f=$(start_one "^Floor$" "" "$floor" --stay) && { floor_shown+=("${f% *}"); line="$line; floor window ${f% *} ms"; }
  fi
  echo "$line"
done
best() { printf '%s\n' "$@" | sort -n | head -n1; }
vs=$(median "${vexil_shown[@]}")
echo "Vexil: main window shown, median ${vs} ms, best $(best "${vexil_shown[@]}") ms; start-up drawing made, median $(median "${vexil_drawn[@]}") ms ($runs runs, $(nproc) cores)"
fs1=$(median "${first_shown[@]}")
echo "Vexil's first start (fresh home): main window shown, median ${fs1} ms, best $(best "${first_shown[@]}") ms; start-up drawing made, median $(median "${first_drawn[@]}") ms"
if [ ${#peer_shown[@]} -gt 0 ]; then
  ps=$(median "${peer_shown[@]}")
  echo "LibreCAD: main window shown, median ${ps} ms, best $(best "${peer_shown[@]}") ms; Vexil/LibreCAD $(awk -v a="$vs" -v b="$ps" 'BEGIN {printf "%.2f", a / b}'), first start $(awk -v a="$fs1" -v b="$ps" 'BEGIN {printf "%.2f", a / b}')"
fi
if [ ${#floor_shown[@]} -gt 0 ]; then
  fs=$(median "${floor_shown[@]}")
  line="floor (a bare Qt main window): shown, median ${fs} ms, best $(best "${floor_shown[@]}") ms; Vexil/floor $(awk -v a="$vs" -v b="$fs" 'BEGIN {printf "%.2f", a / b}')"
  [ -n "${ps:-}" ] && line="$line, floor/LibreCAD $(awk -v a="$fs" -v b="$ps" 'BEGIN {printf "%.2f", a / b}')"
  echo "$line"
fi
