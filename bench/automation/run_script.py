#!/usr/bin/python3
"""Runs the program on a script (-nologo -b) and measures the script as the program runs it: from
the echo of its first command to the echo of QUIT on the program's error stream (where the command
line is echoed), the seconds and the program's processor seconds (all its threads, and its main
thread alone, read from /proc at those two moments); then, until the program has ended (its
signals all written to the bus), the seconds and processor seconds of the whole run.
Usage: run_script.py PROGRAM SCRIPT FIRST
FIRST is the first command's echo (its name). Prints: script seconds, script processor seconds,
script main-thread processor seconds, run seconds, run processor seconds; exits with the
program's code."""
import os
import resource
import subprocess
import sys
import time

TICK = os.sysconf('SC_CLK_TCK')


def processor(pid, thread=None):
    """User and system seconds of the process (or of one of its threads) so far."""
    path = '/proc/%d/task/%d/stat' % (pid, thread) if thread else '/proc/%d/stat' % pid
    with open(path) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


program, script, first = sys.argv[1], sys.argv[2], sys.argv[3].encode()
start = time.monotonic()
child = subprocess.Popen([program, '-nologo', '-b', script], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
marks = {}
wanted = [(b'\n' + first + b'\n', 'first'), (b'\nQUIT\n', 'quit')]
tail = b'\n'
while True:
    chunk = os.read(child.stderr.fileno(), 1 << 20)
    if not chunk:
        break
    text = tail + chunk
    while wanted and wanted[0][0] in text:
        marks[wanted[0][1]] = (time.monotonic(), processor(child.pid), processor(child.pid, child.pid))
        text = text[text.index(wanted[0][0]):]
        wanted.pop(0)
    tail = text[-16:]
code = child.wait()
end = time.monotonic()
used = resource.getrusage(resource.RUSAGE_CHILDREN)
if len(marks) != 2:
    print('run_script.py: the script\'s first command or its QUIT was not echoed', file=sys.stderr)
    sys.exit(1)
(t0, c0, m0), (t1, c1, m1) = marks['first'], marks['quit']
print('%.3f %.3f %.3f %.3f %.3f' % (t1 - t0, c1 - c0, m1 - m0, end - start, used.ru_utime + used.ru_stime))
sys.exit(code)
