#!/usr/bin/python3
"""A client that has the session bus start Vexil for it (the program registered for activation),
makes an application object, checks that the program serves no default one, leaves, and waits for
the program to end by itself. Exits 0 when all held."""
import os
import time

import dbus
from vexil_on_bus import HANG_SECONDS, NAME, problems, report_problems

# A connection of its own, so that leaving the bus is closing it.
bus = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
factory = dbus.Interface(bus.get_object(NAME, '/org/vexil/Vexil'), 'org.vexil.Vexil.Factory')
made = factory.CreateInstance('Application', timeout=120)
if not str(made).startswith('/org/vexil/Vexil/Application/'):
    problems.append('CreateInstance gave %s' % made)
try:
    bus.get_object(NAME, '/org/vexil/Vexil/Application').Get(
        'org.vexil.Vexil.Application', 'Version', dbus_interface='org.freedesktop.DBus.Properties')
    problems.append('a program started for a client serves a default application object')
except dbus.DBusException as error:
    if error.get_dbus_name() != 'org.freedesktop.DBus.Error.UnknownObject':
        problems.append('default object: %s' % error)
made_version = bus.get_object(NAME, made).Get('org.vexil.Vexil.Application', 'Version',
                                             dbus_interface='org.freedesktop.DBus.Properties')
if not made_version:
    problems.append('the made application object has no version')
pid = int(bus.call_blocking('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                            'GetConnectionUnixProcessID', 's', (NAME,)))
bus.close()

watcher = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
deadline = time.time() + HANG_SECONDS
while watcher.name_has_owner(NAME) and time.time() < deadline:
    time.sleep(0.2)
if watcher.name_has_owner(NAME):
    problems.append('the program did not end after its client left')
deadline = time.time() + HANG_SECONDS
while os.path.exists('/proc/%d' % pid) and time.time() < deadline:
    time.sleep(0.2)
if os.path.exists('/proc/%d' % pid):
    problems.append('the program process is still there')

report_problems()
