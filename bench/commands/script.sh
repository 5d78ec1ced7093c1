#!/usr/bin/env bash
# Commands per second of a whole program run: a script of N commands (SETVAR and LINE mixed,
# N = 25,000, 50,000 and 100,000) run with "vexil -nologo -b" offscreen in a fresh home,
# ending with QUIT. The start-up alone (a script of QUIT only) is timed in the same run and
# taken off, so the figures are the commands' own. Every tenth of a script ends with a marker
# (SETVAR USERI1 to a number no other command writes); the times at which the markers appear on
# the program's output give the rate of each tenth, so the first and the last tenth of one run
# show whether the cost of a command grows with the number already run.
# The program runs with a runtime folder of its own, so that no other instance of the user
# hands it a drawing (nor it one to them).
# Usage: bench/commands/script.sh [BUILD_DIR] [SIZES...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(25000 50000 100000)
program="$build/bin/vexil"
py=/usr/bin/python3
[ -x "$program" ] || { echo "script.sh: no program at $program" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs one script in a fresh home and prints, one a line, the milliseconds from the start to
# each marker seen and, last, to the end of the process.
run() {
  local script="$1" home
  home="$(mktemp -d "$work/home.XXXX")"
  mkdir -m 700 "$home/run"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    "$py" - "$program" "$script" <<'PY'
import subprocess, sys, time
program, script = sys.argv[1], sys.argv[2]
start = time.monotonic()
proc = subprocess.Popen([program, "-nologo", "-b", script], stdout=subprocess.DEVNULL,
                        stderr=subprocess.PIPE, text=True, errors="replace")
tail = []
for line in proc.stderr:
    if "3000" in line or "3001" in line:
        for word in line.replace(":", " ").split():
            if word.isdigit() and 30001 <= int(word) <= 30010:
                print(int((time.monotonic() - start) * 1000), flush=True)
                break
    tail = (tail + [line])[-20:]
code = proc.wait()
if code != 0:
    sys.stderr.write("script.sh: the program failed on %s\n%s" % (script, "".join(tail)))
    sys.exit(1)
print(int((time.monotonic() - start) * 1000))
PY
  rm -rf "$home"
}

# A script of n commands: every other one a SETVAR, the others a LINE of one segment, a marker
# after every tenth; QUIT then declines to save the changed drawing.
make_script() {
  local n="$1" file="$2"
  awk -v n="$n" 'BEGIN {
    tenth = int(n / 10);
    for (i = 0; i < n; i++) {
      if (i % 2 == 0) printf "SETVAR LTSCALE %d\n", 1 + i % 7;
      else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
      if ((i + 1) % tenth == 0 && (i + 1) / tenth <= 10) printf "SETVAR USERI1 %d\n", 30000 + (i + 1) / tenth;
    }
    print "QUIT";
    print "N";
  }' > "$file"
}

echo "QUIT" > "$work/empty.scr"
base=$(run "$work/empty.scr" | tail -1)
echo "start-up and QUIT alone: ${base} ms"
for n in "${sizes[@]}"; do
  make_script "$n" "$work/bench$n.scr"
  mapfile -t times < <(run "$work/bench$n.scr")
  ms="${times[-1]}"
  own=$(( ms - base ))
  [ "$own" -gt 0 ] || own=1
  awk -v n="$n" -v ms="$ms" -v own="$own" 'BEGIN {
    printf "%d commands: %d ms in all, %d ms for the commands, %.0f commands/s, %.1f us per command\n",
           n, ms, own, n * 1000.0 / own, own * 1000.0 / n }'
  if [ "${#times[@]}" -ge 11 ]; then
    # The markers: times[0] ends the first tenth (start-up included), times[9] the tenth tenth.
    awk -v n="$n" -v t1="${times[0]}" -v t2="${times[1]}" -v t9="${times[8]}" -v t10="${times[9]}" -v base="$base" 'BEGIN {
      tenth = n / 10;
      first = t1 - base; second = t2 - t1; last = t10 - t9;
      if (first < 1) first = 1; if (second < 1) second = 1; if (last < 1) last = 1;
      printf "  first tenth (start-up taken off): %.0f commands/s; second: %.0f; last: %.0f (last/second %.2f)\n",
             tenth * 1000.0 / first, tenth * 1000.0 / second, tenth * 1000.0 / last, second / last }'
  else
    echo "  (the markers were not seen on the output: ${#times[@]} times)"
  fi
done
