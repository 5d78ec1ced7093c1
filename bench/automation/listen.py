#!/usr/bin/python3
"""Listens to every command signal of the application and document interfaces on the session bus,
whoever sends them (a program running a script with -b raises them before it has claimed its name),
until ended or until it has heard nothing for 10 seconds; prints how many it heard."""
import signal
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
heard = [0]
seen = [0]
for interface in ('org.vexil.Vexil.Application', 'org.vexil.Vexil.Document'):
    for member in ('BeginCommand', 'EndCommand', 'CommandCancelled', 'CommandFailed'):
        bus.add_signal_receiver(lambda *args: heard.__setitem__(0, heard[0] + 1), signal_name=member,
                                dbus_interface=interface)
loop = GLib.MainLoop()
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)


def idle():
    """Ends the loop once ten seconds went by without a signal."""
    if heard[0] == seen[0]:
        loop.quit()
        return False
    seen[0] = heard[0]
    return True


GLib.timeout_add_seconds(10, idle)
loop.run()
print(heard[0])
sys.stdout.flush()
