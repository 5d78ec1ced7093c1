#!/usr/bin/env bash
# A script command in instructions, which a loaded machine does not sway: the program ("vexil
# -nologo -b", offscreen, a fresh home) runs the script of N commands that cpu.sh runs, and a
# script of QUIT alone, under callgrind. Printed per command: the instructions of the whole
# program beside those of the command window's output (CFxCommandWindowImpl::OutputText, all it
# calls included: cutting lines, the log, LASTPROMPT, the history) and of its previews alone.
# The previews are shown at most every 200 ms of wall time: callgrind's slowness makes them
# many times more frequent than in a run at full speed, so they are given apart.
# Usage: bench/commands/instructions.sh [BUILD_DIR] [N]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
n="${2:-4000}"
program="$build/bin/vexil"
[ -x "$program" ] && command -v valgrind > /dev/null && command -v callgrind_annotate > /dev/null \
  || { echo "instructions.sh: build vexil and install valgrind first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$root/bench/common/script_runs.sh"

write_command_script "$n" "$work/bench.scr"
echo "QUIT" > "$work/empty.scr"
# Runs a script under callgrind in a home of its own; the profile goes to the file named.
profile() {
  local home
  home="$(new_home "$work")"
  env -u KVT_EXAMPLE_LOG HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    valgrind --tool=callgrind --callgrind-out-file="$2" "$program" -nologo -b "$1" > /dev/null 2>&1
  rm -rf "$home"
}
profile "$work/empty.scr" "$work/empty.out"
profile "$work/bench.scr" "$work/bench.out"
callgrind_annotate --inclusive=yes --threshold=100 "$work/bench.out" > "$work/bench.txt" 2> /dev/null
/usr/bin/python3 - "$n" "$work/empty.out" "$work/bench.out" "$work/bench.txt" <<'PY'
import re, sys
n, empty, bench, listing = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]


def total(path):
    for line in open(path):
        if line.startswith('summary:') or line.startswith('totals:'):
            return int(line.split()[1])
    return 0


def inclusive(name):
    pattern = re.compile(r'^\s*([\d,]+) .*\?\?\?:' + re.escape(name) + r'\(')
    for line in open(listing):
        m = pattern.match(line)
        if m:
            return int(m.group(1).replace(',', ''))
    return 0


base, whole = total(empty), total(bench)
output = inclusive('CFxCommandWindowImpl::OutputText')
previews = inclusive('CFxCommandWindowImpl::PreviewBatch')
print("start-up and QUIT alone: %.0f M instructions; %d commands: %.0f M" % (base / 1e6, n, whole / 1e6))
print("instructions per command: %.0f in the whole program, of which the command window's output %.0f"
      " (its previews %.0f, the rest %.0f)" % ((whole - base) / n, output / n, previews / n, (output - previews) / n))
PY
