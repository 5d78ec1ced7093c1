#!/usr/bin/python3
"""Starts Vexil, runs a client script against it, and quits it: run_example.py <vexil> <script>
<arguments...>. Exits with the script's code, or 1 when Vexil did not appear or did not end with 0."""
import subprocess
import sys
import time

import dbus

NAME = 'org.vexil.Vexil'
program = subprocess.Popen([sys.argv[1]])
bus = dbus.SessionBus()
deadline = time.time() + 90
while not bus.name_has_owner(NAME):
    if time.time() > deadline or program.poll() is not None:
        print('Vexil did not appear on the bus')
        sys.exit(1)
    time.sleep(0.1)
code = subprocess.call(['/usr/bin/python3'] + sys.argv[2:])
bus.get_object(NAME, '/org/vexil/Vexil/Application').Quit(dbus_interface='org.vexil.Vexil.Application')
try:
    ended = program.wait(60)
except subprocess.TimeoutExpired:
    program.kill()
    ended = None
if ended != 0:
    print('Vexil ended with %s' % ended)
    sys.exit(1)
sys.exit(code)
