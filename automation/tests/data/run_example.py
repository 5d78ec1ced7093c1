#!/usr/bin/python3
"""Starts Vexil, runs a client script against it, and quits it: run_example.py <vexil> <script>
<arguments...>. Exits with the script's code, or 1 when Vexil did not appear or did not end with 0."""
import subprocess
import sys
import time

import dbus
from vexil_on_bus import NAME, start_vexil

bus = dbus.SessionBus()
program = start_vexil(sys.argv[1], bus)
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
