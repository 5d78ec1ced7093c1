#!/usr/bin/env bash
# The command-signal benchmark in instructions, which a loaded machine does not sway: the script
# of COMMANDS commands (as measure.sh makes it) run under callgrind while the C++ client listens
# to every command signal on a private bus. Printed per command: the instructions the main thread
# (which runs the script) spends on the signals (the automation's command reactors, everything
# they call included: finding the document, queueing the signal) beside all it spends, and the
# instructions of the other threads (the bus connection's, which makes and writes the messages).
# (The main thread's count with automation off is no steadier peer: how the command line batches
# its echo depends on time, which sways it by several per cent from run to run.)
# Usage: bench/automation/instructions.sh [BUILD_DIR] [COMMANDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/automation/common.sh"
build="${1:-$root/build}"
commands="${2:-4000}"
program="$build/bin/vexil"
[ -x "$program" ] && [ -x "$build/bin/bench_dbus_listen" ] && command -v valgrind > /dev/null \
  || { echo "instructions.sh: build vexil and bench_dbus_listen, and install valgrind first" >&2; exit 1; }
fresh_home
write_script "$commands" "$work/script.scr"
listened "'$build/bin/bench_dbus_listen'" org.vexil.Vexil $((4 * commands)) "$work/heard" \
  bash -c "valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file='$work/on.%p' '$program' -nologo \
    -b '$work/script.scr' > /dev/null 2>&1" 2> /dev/null
main=$(ls "$work"/on.*-01)
callgrind_annotate --inclusive=yes --threshold=100 "$main" > "$work/main.txt" 2> /dev/null
/usr/bin/python3 - "$commands" "$work" "$main" "$(cat "$work/heard")" <<'PY'
import glob, re, sys
n, work, main, heard = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4].split()


def total(path):
    for line in open(path):
        if line.startswith('summary:') or line.startswith('totals:'):
            return int(line.split()[1])
    return 0


signals = 0
pattern = re.compile(r'^\s*([\d,]+) .*\?\?\?:CFxAutomationEventsReactor::command(WillStart|Ended|Cancelled|Failed)\(')
for line in open(work + '/main.txt'):
    m = pattern.match(line)
    if m:
        signals += int(m.group(1).replace(',', ''))
main_total = total(main)
others = sum(total(p) for p in glob.glob(work + '/on.*') if p != main)
print("script of %d commands under callgrind with a client hearing the signals, instructions per command:" % n)
print("  main thread: %6.0f on the signals of %8.0f in all (%.2f%%)" % (signals / n, main_total / n, 100.0 * signals / main_total))
print("  the other threads (the bus connection's making and writing the messages): %6.0f" % (others / n))
print("  the client heard %s of %d signals, %s" % (heard[0] if heard else 0, 4 * n, heard[2] if heard else "-"))
PY
