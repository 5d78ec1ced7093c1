#!/usr/bin/env bash
# Automation calls per second beside a bare QtDBus service, one client and one run on a private
# session bus: Application.Version (a property read) and Document.GetVariable("LUPREC") against
# the peer's property and method of the same shape, with one drawing open and with 100.
# Then the command rate of a script run while a client listens to every command signal (a C++
# QtDBus client and a Python one in turn), beside the same script with automation off
# (bench/commands/script.sh's script of 100,000 commands), and a bare QtDBus program sending the
# same signals as the floor of what the bus takes.
# Usage: bench/automation/measure.sh [BUILD_DIR] [CALLS] [COMMANDS] [ROUNDS]  (CALLS 0: the signals
# alone)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/automation/common.sh"
build="${1:-$root/build}"
calls="${2:-3000}"
commands="${3:-100000}"
rounds="${4:-3}"
program="$build/bin/vexil"
echo_service="$build/bin/bench_dbus_echo"
[ -x "$program" ] && [ -x "$echo_service" ] && [ -x "$build/bin/bench_dbus_listen" ] \
  || { echo "measure.sh: build vexil, bench_dbus_echo and bench_dbus_listen first" >&2; exit 1; }
fresh_home

# CALLS 0 measures the command signals alone.
if [ "$calls" -gt 0 ]; then
  dbus-run-session -- /usr/bin/python3 "$root/bench/automation/calls.py" "$program" "$echo_service" "$calls"
fi

write_script "$commands" "$work/script.scr"
# The script measured as the program runs it (bench/automation/run_script.py).
run=(/usr/bin/python3 "$root/bench/automation/run_script.py" "$program" "$work/script.scr" SETVAR)

# Rounds alternate the three runs (automation off, the C++ client, the Python client), so that a
# change of the machine's load sways them alike; each is reported by its fastest round.
: > "$work/runs"
for round in $(seq "$rounds"); do
  echo "off $(env -u DBUS_SESSION_BUS_ADDRESS "${run[@]}") - - - -" >> "$work/runs"
  # With a client listening to the command signals, ready before the program starts.
  echo "cpp $(listened "'$build/bin/bench_dbus_listen'" org.vexil.Vexil $((4 * commands)) "$work/heard" \
    "${run[@]}") $(cat "$work/heard")" >> "$work/runs"
  echo "py $(listened "/usr/bin/python3 '$root/bench/automation/listen.py'" org.vexil.Vexil $((4 * commands)) "$work/heard" \
    "${run[@]}") $(cat "$work/heard")" >> "$work/runs"
done
# The floor: a bare QtDBus program sending the same signals (four a command) plainly with
# QDBusConnection::send, heard by the C++ listener.
floor=$(listened "'$build/bin/bench_dbus_listen'" org.vexil.BenchEcho $((4 * commands)) "$work/heard" \
  "$echo_service" --signals "$commands")
heard_floor=$(cat "$work/heard")
/usr/bin/python3 - "$commands" "$work/runs" "$floor" "$heard_floor" <<'PY'
import sys
n = int(sys.argv[1])
runs = {}
for line in open(sys.argv[2]):
    kind, *fields = line.split()
    runs.setdefault(kind, []).append(([float(x) for x in fields[:5]], fields[5:]))
us = lambda seconds: 1e6 * seconds / n
best = {kind: min(rounds, key=lambda r: r[0][0]) for kind, rounds in runs.items()}
plain = best['off'][0]
print("script of %d commands as the program runs it (first command to QUIT), fastest of %d rounds:"
      % (n, len(runs['off'])))
print("  automation off:                   %8.0f commands/s, %5.1f us of processor per command (%5.1f on the main thread)"
      % (n / plain[0], us(plain[1]), us(plain[2])))
for kind, label in (("cpp", "C++ (QtDBus) client"), ("py", "Python (dbus-python) client")):
    run = best[kind][0]
    heard = [r[1] for r in runs[kind]]
    print("  with a %-27s %8.0f commands/s (%3.0f%% of off), %5.1f us of processor per command (%5.1f on the main thread)"
          % (label + ":", n / run[0], 100 * plain[0] / run[0], us(run[1]), us(run[2])))
    print("    the run to its end (every signal written): %.1f s (off: %.1f s), %5.1f us of processor per command"
          % (run[3], plain[3], us(run[4])))
    print("    heard in every round: %s of %d signals, %s commands on each object, %s; the client heard them over %s s"
          % (min(int(h[0]) for h in heard), 4 * n, min(int(h[1]) for h in heard),
             "in order" if all(h[2] == "in-order" for h in heard) else "OUT OF ORDER",
             "/".join(h[3] for h in heard)))
got, commands, order, seconds = sys.argv[4].split()
floor = [float(x) for x in sys.argv[3].split()]
print("  floor: a bare QtDBus program sending the same %d signals: %.1f s, %5.1f us of processor per command; "
      "the C++ client heard %s, %s, over %s s" % (4 * n, floor[0], us(floor[1]), got, order, seconds))
PY
