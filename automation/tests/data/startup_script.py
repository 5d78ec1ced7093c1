#!/usr/bin/python3
"""A start-up script (-b) runs with the program's name on the bus already: a client that listens
for the command signals of the name, subscribed before the program starts, hears the script's
commands from the first, on the application and on the drawing, and the program ends with 0 at
the script's QUIT. Usage: startup_script.py <vexil> <folder>."""
import os
import subprocess
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from vexil_on_bus import APP_PATH, check, hear_commands, pump, report_problems

DBusGMainLoop(set_as_default=True)
vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
heard = hear_commands(bus)
script = os.path.join(folder, 'start up.scr')
with open(script, 'w') as f:
    f.write('_SETVAR USERI1 5\n_CIRCLE 0,0 5\n_SETVAR USERI2 6\n_QUIT\nN\n')
program = subprocess.Popen([vexil, '-nologo', '-b', script])
deadline = time.time() + 120
while program.poll() is None and time.time() < deadline:
    pump(0.1)
if program.poll() is None:
    program.kill()
check(program.wait() == 0, 'Vexil ended with %s' % program.returncode)
pump(0.5)
wanted = [('BeginCommand', 'SETVAR'), ('EndCommand', 'SETVAR'), ('BeginCommand', 'CIRCLE'), ('EndCommand', 'CIRCLE'),
          ('BeginCommand', 'SETVAR'), ('EndCommand', 'SETVAR')]
drawings = {p for (p, _, _) in heard if p != APP_PATH}
check(len(drawings) == 1, 'the script\'s commands heard from drawings %s' % drawings)
for where in [APP_PATH] + sorted(drawings):
    events = [(member, name) for (p, member, name) in heard if p == where and name in ('SETVAR', 'CIRCLE')]
    check(events == wanted, 'the script\'s commands heard on %s: %s' % (where, events))
report_problems()
