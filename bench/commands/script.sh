#!/usr/bin/env bash
# Commands per second of a whole program run: a script of N commands (SETVAR and LINE mixed,
# N = 25,000, 50,000 and 100,000) run with "vexil -nologo -b" offscreen in a fresh home,
# ending with QUIT. The start-up alone (a script of QUIT only) is timed in the same run and
# taken off, so the figures are the commands' own; equal rates at every size show that the
# cost of a command does not grow with the number already run.
# Usage: bench/commands/script.sh [BUILD_DIR] [SIZES...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(25000 50000 100000)
program="$build/bin/vexil"
[ -x "$program" ] || { echo "script.sh: no program at $program" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs one script in a fresh home; prints the wall time in milliseconds.
run() {
  local script="$1" home
  home="$(mktemp -d "$work/home.XXXX")"
  local start end
  start=$(date +%s%N)
  if ! HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       QT_QPA_PLATFORM=offscreen timeout 600 "$program" -nologo -b "$script" >/dev/null 2>"$home/stderr.txt"; then
    echo "script.sh: the program failed on $script" >&2
    tail -20 "$home/stderr.txt" >&2
    exit 1
  fi
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
  rm -rf "$home"
}

# A script of n commands: every other one a SETVAR, the others a LINE of one segment; QUIT
# then declines to save the changed drawing.
make_script() {
  local n="$1" file="$2"
  awk -v n="$n" 'BEGIN {
    for (i = 0; i < n; i++) {
      if (i % 2 == 0) printf "SETVAR LTSCALE %d\n", 1 + i % 7;
      else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
    }
    print "QUIT";
    print "N";
  }' > "$file"
}

echo "QUIT" > "$work/empty.scr"
base=$(run "$work/empty.scr")
echo "start-up and QUIT alone: ${base} ms"
for n in "${sizes[@]}"; do
  make_script "$n" "$work/bench$n.scr"
  ms=$(run "$work/bench$n.scr")
  own=$(( ms - base ))
  [ "$own" -gt 0 ] || own=1
  awk -v n="$n" -v ms="$ms" -v own="$own" 'BEGIN {
    printf "%d commands: %d ms in all, %d ms for the commands, %.0f commands/s, %.1f us per command\n",
           n, ms, own, n * 1000.0 / own, own * 1000.0 / n }'
done
