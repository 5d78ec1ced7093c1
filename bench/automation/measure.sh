#!/usr/bin/env bash
# Automation calls per second beside a bare QtDBus service, one client and one run on a private
# session bus: Application.Version (a property read) and Document.GetVariable("LUPREC") against
# the peer's property and method of the same shape, with one drawing open and with 100.
# Then the command rate of a script run while a client listens to every command signal, beside
# the same script with automation off (bench/commands/script.sh's script of 100,000 commands).
# Usage: bench/automation/measure.sh [BUILD_DIR] [CALLS] [COMMANDS]  (CALLS 0: the signals alone)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
calls="${2:-3000}"
commands="${3:-100000}"
program="$build/bin/vexil"
echo_service="$build/bin/bench_dbus_echo"
[ -x "$program" ] && [ -x "$echo_service" ] || { echo "measure.sh: build vexil and bench_dbus_echo first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/run"

# CALLS 0 measures the command signals alone.
if [ "$calls" -gt 0 ]; then
  dbus-run-session -- /usr/bin/python3 "$root/bench/automation/calls.py" "$program" "$echo_service" "$calls"
fi

# The command script, as bench/commands/script.sh makes it: SETVAR and LINE of one segment
# mixed (the empty line ends each LINE), then QUIT declines to save the changed drawing.
awk -v n="$commands" 'BEGIN {
  for (i = 0; i < n; i++) {
    if (i % 2 == 0) printf "SETVAR USERI2 %d\n", i % 30000;
    else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
  }
  print "QUIT"; print "N";
}' > "$work/script.scr"

# One run of the script: seconds from start to end, and the program's processor seconds (all its
# threads, user and system), which a loaded machine sways less than the elapsed time.
run_script() {
  /usr/bin/python3 - "$program" "$work/script.scr" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
code = subprocess.call([sys.argv[1], "-nologo", "-b", sys.argv[2]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.3f %.3f" % (time.monotonic() - start, used.ru_utime + used.ru_stime))
sys.exit(code)
PY
}
plain=$(env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/run" bash -c "$(declare -f run_script); program='$program' work='$work' run_script")
listened=$(dbus-run-session -- bash -c "
  /usr/bin/python3 '$root/bench/automation/listen.py' > '$work/heard' &
  listener=\$!
  sleep 1
  $(declare -f run_script)
  program='$program' work='$work' run_script
  # The listener catches up with what the bus holds for it, then ends by itself.
  wait \$listener 2>/dev/null || true")
heard=$(cat "$work/heard" 2>/dev/null || echo 0)
# The floor: a bare QtDBus program sending the same signals (four a command) to the same kind of
# listener, plainly with QDBusConnection::send.
floor=$(dbus-run-session -- bash -c "
  /usr/bin/python3 '$root/bench/automation/listen.py' > '$work/heard-floor' &
  listener=\$!
  sleep 1
  '$echo_service' --signals '$commands'
  wait \$listener 2>/dev/null || true")
heard_floor=$(cat "$work/heard-floor" 2>/dev/null || echo 0)
/usr/bin/python3 - "$commands" "$plain" "$listened" "$heard" "$floor" "$heard_floor" <<'PY'
import sys
n, heard, heard_floor = int(sys.argv[1]), sys.argv[4].strip() or "0", sys.argv[6].strip() or "0"
(plain, plain_cpu), (listened, listened_cpu), (floor, floor_cpu) = (map(float, a.split()) for a in sys.argv[2:4] + [sys.argv[5]])
print("script of %d commands, automation off:      %8.0f commands/s, %5.1f us of processor per command"
      % (n, n / plain, 1e6 * plain_cpu / n))
print("the same with a client hearing its signals: %8.0f commands/s (%.0f%%), %5.1f us of processor per command, "
      "%s signals heard" % (n / listened, 100 * plain / listened, 1e6 * listened_cpu / n, heard))
print("the signals' cost per command: %5.1f us of processor (%5.1f us elapsed); a bare QtDBus program sending "
      "the same %d signals: %5.1f us of processor (%5.1f us elapsed) per command, %s heard"
      % (1e6 * (listened_cpu - plain_cpu) / n, 1e6 * (listened - plain) / n, 4 * n, 1e6 * floor_cpu / n,
         1e6 * floor / n, heard_floor))
PY
