#!/usr/bin/env bash
# CPU time of a script command in the whole program beside the command pipeline alone, in the
# same run. The program ("vexil -nologo -b", offscreen, a fresh home) runs a script of N
# commands (SETVAR and LINE mixed, as bench/commands/script.sh writes them) and a script of
# QUIT alone; the difference of their user and system CPU times, over N, is a command's cost.
# Two floors from bench_commands, at 10,000 commands (CPU time): the pipeline alone
# (BM_ScriptCommands, whose commands only take their answers) and the pipeline with the
# commands' own work (BM_ScriptCommandsDrawing: the program's LINE and SETVAR on a drawing, with
# undo and the variables' notices, without the command window).
# CPU time rather than wall time: the machine may be shared, and a loaded machine stretches
# wall time but hardly the CPU a run takes. Each figure is the least of RUNS runs.
# Usage: bench/commands/cpu.sh [BUILD_DIR] [N] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
n="${2:-20000}"
runs="${3:-3}"
program="$build/bin/vexil"
pipeline="$build/bin/bench_commands"
[ -x "$program" ] || { echo "cpu.sh: no program at $program" >&2; exit 1; }
[ -x "$pipeline" ] || { echo "cpu.sh: no pipeline benchmark at $pipeline" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source "$root/bench/common/script_runs.sh"

# The CPU seconds (user + system) of one run of the program on a script, in a home of its own.
cpu_of() {
  local home
  home="$(new_home "$work")"
  run_in_home "$program" "$home" "$1" | awk '{ printf "%.3f\n", $2 / 1000 }'
  rm -rf "$home"
}

least() { sort -g | head -1; }

write_command_script "$n" "$work/bench.scr"
echo "QUIT" > "$work/empty.scr"

base=$(for _ in $(seq "$runs"); do cpu_of "$work/empty.scr"; done | least)
whole=$(for _ in $(seq "$runs"); do cpu_of "$work/bench.scr"; done | least)
# The microseconds of CPU a command of the named benchmark takes at 10,000 commands.
bench_floor() {
  "$pipeline" --benchmark_filter="$1/10000\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$1/10000" '{ gsub(/"/, "", $0) } $1 == name { print $4 / 10000 * 1000 }'
}
floor=$(for _ in $(seq "$runs"); do bench_floor BM_ScriptCommands; done | least)
drawing=$(for _ in $(seq "$runs"); do bench_floor BM_ScriptCommandsDrawing; done | least)
awk -v n="$n" -v base="$base" -v whole="$whole" -v floor="$floor" -v drawing="$drawing" 'BEGIN {
  own = (whole - base) * 1e6 / n;
  printf "start-up and QUIT alone: %.0f ms CPU; %d commands: %.0f ms CPU\n", base * 1000, n, whole * 1000;
  printf "a script command in the whole program: %.2f us CPU; in the pipeline alone: %.2f us CPU; ratio %.1f\n",
         own, floor, own / floor;
  printf "the pipeline with the commands'"'"' work (a drawing, undo, notices; no command window): %.2f us CPU; ratio %.1f\n",
         drawing, own / drawing }'
