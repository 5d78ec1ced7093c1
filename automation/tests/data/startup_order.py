#!/usr/bin/python3
"""The program is found on the bus only once its start-up has its first drawing. The start-up is
held at a known point: a drawing named on the command line that does not exist shows a message
before the start-up makes its new drawing. While that message is up the name must not be on the
bus (else a client's drawing could come first and the start-up's would then take the active
place from it); after it, the start-up's drawing is there and a client's new drawing stays the
active one. Usage: startup_order.py <vexil> <folder>."""
import os
import subprocess
import sys
import time

import dbus
from vexil_on_bus import APP, HANG_SECONDS, NAME, application, check, quit_and_report

vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
program = subprocess.Popen([vexil, os.path.join(folder, 'missing.dxf')])


def window_named(name, seconds):
    """The X window id of the first window named exactly so, waiting up to seconds; None if none."""
    deadline = time.time() + seconds
    while time.time() < deadline and program.poll() is None:
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^%s$' % name],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


message = window_named('Error', HANG_SECONDS)
if message is None:
    program.kill()
    print('the start-up showed no message for the missing drawing')
    sys.exit(1)
check(not bus.name_has_owner(NAME), 'the program was on the bus before its first drawing')
subprocess.run(['xdotool', 'key', '--window', message, 'Return'])
deadline = time.time() + HANG_SECONDS
while not bus.name_has_owner(NAME) and time.time() < deadline and program.poll() is None:
    time.sleep(0.1)
if not bus.name_has_owner(NAME):
    program.kill()
    print('the program did not appear on the bus after the message')
    sys.exit(1)

app, app_props = application(bus)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')),
                      'org.vexil.Vexil.Documents')
first = list(docs.List())
check(len(first) == 1 and app_props.Get(APP, 'ActiveDocument') == first[0],
      'found on the bus with drawings %s' % first)
added = docs.Add({}, timeout=120)
time.sleep(1)
check(app_props.Get(APP, 'ActiveDocument') == added,
      'the client\'s new drawing is not the active one')
quit_and_report(app, program)
