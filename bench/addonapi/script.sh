#!/usr/bin/env bash
# A long script of the whole program (N commands, SETVAR and LINE mixed, N = 100,000 unless
# given) with five add-on libraries loaded, each hearing every command's start and end, beside
# the same script with none, timed in the same run (start-up included in both). The five are
# copies of the example add-on (each file a library of its own), loaded by ADDONLOAD.
# Usage: bench/addonapi/script.sh [BUILD_DIR] [N] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
n="${2:-100000}"
runs="${3:-3}"
program="$build/bin/vexil"
example="$build/tests/addons/kvt_example.so"
[ -x "$program" ] || { echo "script.sh: no program at $program" >&2; exit 1; }
[ -f "$example" ] || { echo "script.sh: no example add-on at $example" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source "$root/bench/common/script_runs.sh"

# "WALL CPU" milliseconds of one run of a script in a fresh home.
run() {
  local home times
  home="$(new_home "$work")"
  times=$(run_in_home "$program" "$home" "$1")
  rm -rf "$home"
  echo "$times"
}

# The commands, after the given first lines.
make_script() {
  local file="$1" first="$2"
  { printf '%s' "$first"
    awk -v n="$n" 'BEGIN {
      for (i = 0; i < n; i++) {
        if (i % 2 == 0) printf "SETVAR LTSCALE %d\n", 1 + i % 7;
        else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
      }
      print "QUIT";
      print "N";
    }'; } > "$file"
}

loads=""
for i in 1 2 3 4 5; do
  cp "$example" "$work/addon$i.so"
  loads+="ADDONLOAD \"$work/addon$i.so\""$'\n'
done
make_script "$work/none.scr" ""
make_script "$work/five.scr" "$loads"
# Taken in turns, RUNS times each (default 3); the best of each is compared, which is the
# figure least touched by what else the machine runs: wall time and processor time.
best_wall=(0 0); best_cpu=(0 0)
for ((r = 0; r < runs; r++)); do
  k=0
  for script in "$work/none.scr" "$work/five.scr"; do
    read -r wall cpu < <(run "$script")
    if [ "${best_wall[$k]}" = 0 ] || [ "$wall" -lt "${best_wall[$k]}" ]; then best_wall[$k]=$wall; fi
    if [ "${best_cpu[$k]}" = 0 ] || [ "$cpu" -lt "${best_cpu[$k]}" ]; then best_cpu[$k]=$cpu; fi
    k=$((k + 1))
  done
done
awk -v n="$n" -v runs="$runs" -v nw="${best_wall[0]}" -v fw="${best_wall[1]}" -v nc="${best_cpu[0]}" -v fc="${best_cpu[1]}" 'BEGIN {
  printf "%d commands (best of %d): five notified add-ons %d ms beside %d ms with none (%.2fx); processor time %d ms beside %d ms (%.2fx)\n",
         n, runs, fw, nw, fw / nw, fc, nc, fc / nc }'
