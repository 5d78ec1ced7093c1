#!/usr/bin/env bash
# The action macros in the whole program, each beside its floor timed in the same run (each
# run offscreen in a home of its own; the best of RUNS runs of each, default 3):
#   1. playback: a macro of N commands (LINE by two typed points, default N = 1,000 and 10,000)
#      played by its name, beside the same commands as a start-up script. The start-up alone
#      (a script of QUIT) is taken off both, so the figures per command show whether a step's
#      cost grows with the macro's length.
#   2. start-up with 100 macro files of 100 commands each (10,000 steps) in the macro folder,
#      beside start-up with none.
#   3. recording: a script of M commands (SETVAR and LINE mixed, default M = 100,000) run
#      between MACRORECORD and MACROSTOP, beside the same script not recorded.
#   4. the same script recorded and the program quit while it records (the recording dropped
#      with its drawing), beside the same script not recorded.
# The macros are recorded by the program itself (MACRORECORD ... MACROSTOP in a script); the
# files of part 2 are copies of one recorded macro, each with its own name.
# Usage: bench/actions/macros.sh [BUILD_DIR] [M] [RUNS] [N...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
m="${2:-100000}"
runs="${3:-3}"
shift 3 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000)
program="$build/bin/vexil"
[ -x "$program" ] || { echo "macros.sh: no program at $program" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$root/bench/common/script_runs.sh"

# n LINE commands of one segment each, at places that do not repeat.
lines() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000) }'
}
# The macro folder of a home, where the program keeps it.
macro_folder() {
  find "$1" -type d -name Actions | head -1
}
# Records the script's lines as a macro NAME into a new home, whose path it prints.
record_into_home() {
  local name="$1" body="$2" home
  home="$(new_home "$work")"
  { echo "MACRORECORD"; cat "$body"; echo "MACROSTOP"; echo "$name"; echo "QUIT"; echo "N"; } > "$work/record.scr"
  run_in_home "$program" "$home" "$work/record.scr" >/dev/null || exit 1
  [ -f "$(macro_folder "$home")/$name.am" ] || { echo "macros.sh: MACROSTOP wrote no $name.am" >&2; exit 1; }
  echo "$home"
}
# best SCRIPT [HOME [EXPECT]]: "WALL CPU", the best of RUNS runs of each, each run in a fresh
# copy of HOME (an empty home without). With EXPECT, a run whose output does not hold that text
# fails the benchmark: its figure would time something else.
best() {
  local script="$1" template="${2:-}" expect="${3:-}" bw=0 bc=0 home r wall cpu
  for ((r = 0; r < runs; r++)); do
    home="$(new_home "$work")"
    [ -z "$template" ] || cp -a "$template/." "$home/"
    read -r wall cpu < <(run_in_home "$program" "$home" "$script")
    if [ -n "$expect" ] && ! grep -qF "$expect" "$home/output.txt"; then
      echo "macros.sh: the run of $script did not print: $expect" >&2
      tail -5 "$home/output.txt" >&2
      exit 1
    fi
    rm -rf "$home"
    if [ "$bw" = 0 ] || [ "$wall" -lt "$bw" ]; then bw=$wall; fi
    if [ "$bc" = 0 ] || [ "$cpu" -lt "$bc" ]; then bc=$cpu; fi
  done
  echo "$bw $bc"
}

printf 'QUIT\nN\n' > "$work/quit.scr"
read -r base base_cpu < <(best "$work/quit.scr")
echo "start-up and QUIT alone: $base ms, processor $base_cpu ms (best of $runs)"

# ratio A B: "A ms beside B ms (A/B)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b < 1) b = 1; printf "%d ms beside %d ms (%.2fx)", a, b, a / b }'; }

echo "1. playback beside the same commands as a script (start-up taken off both):"
for n in "${sizes[@]}"; do
  lines "$n" > "$work/lines.txt"
  home=$(record_into_home "LINES$n" "$work/lines.txt")
  { cat "$work/lines.txt"; echo "QUIT"; echo "N"; } > "$work/script.scr"
  printf 'LINES%s\nQUIT\nN\n' "$n" > "$work/play.scr"
  read -r script script_cpu < <(best "$work/script.scr")
  read -r play play_cpu < <(best "$work/play.scr" "$home" "** Play of \"LINES$n\" macro completed. **")
  [ -n "${play:-}" ] || exit 1
  rm -rf "$home"
  awk -v n="$n" -v s="$script" -v p="$play" -v b="$base" -v sc="$script_cpu" -v pc="$play_cpu" -v bc="$base_cpu" 'BEGIN {
    so = s - b; po = p - b; if (so < 1) so = 1; if (po < 1) po = 1;
    sco = sc - bc; pco = pc - bc; if (sco < 1) sco = 1; if (pco < 1) pco = 1;
    printf "   %6d commands: per command %.1f us beside %.1f us (%.2fx); processor %.1f us beside %.1f us (%.2fx)\n",
           n, po * 1000 / n, so * 1000 / n, po / so, pco * 1000 / n, sco * 1000 / n, pco / sco }'
done

echo "2. start-up with 100 macro files of 100 commands each beside none:"
lines 100 > "$work/lines.txt"
home=$(record_into_home "MACRO000" "$work/lines.txt")
folder="$(macro_folder "$home")"
for ((i = 1; i < 100; i++)); do
  name=$(printf 'MACRO%03d' "$i")
  sed "s/\"MACRO000\"/\"$name\"/" "$folder/MACRO000.am" > "$folder/$name.am"
done
count=$(ls "$folder"/*.am | wc -l)
read -r with with_cpu < <(best "$work/quit.scr" "$home")
rm -rf "$home"
echo "   $count files: $(ratio "$with" "$base"); processor $(ratio "$with_cpu" "$base_cpu")"

echo "3. a script of $m commands recorded beside not recorded:"
awk -v n="$m" 'BEGIN {
  for (i = 0; i < n; i++) {
    if (i % 2 == 0) printf "SETVAR LTSCALE %d\n", 1 + i % 7;
    else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
  }
}' > "$work/mixed.txt"
{ cat "$work/mixed.txt"; echo "QUIT"; echo "N"; } > "$work/plain.scr"
{ echo "MACRORECORD"; cat "$work/mixed.txt"; echo "MACROSTOP"; echo "RECORDED"; echo "QUIT"; echo "N"; } > "$work/recorded.scr"
{ echo "MACRORECORD"; cat "$work/mixed.txt"; echo "QUIT"; echo "N"; } > "$work/quitting.scr"
read -r plain plain_cpu < <(best "$work/plain.scr")
read -r recorded recorded_cpu < <(best "$work/recorded.scr")
echo "   recorded $(ratio "$recorded" "$plain"); processor $(ratio "$recorded_cpu" "$plain_cpu")"
echo "4. the same script recorded and the program quit while it records, beside not recorded:"
read -r quitting quitting_cpu < <(best "$work/quitting.scr")
echo "   quit while recording $(ratio "$quitting" "$plain"); processor $(ratio "$quitting_cpu" "$plain_cpu")"
