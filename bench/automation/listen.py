#!/usr/bin/python3
"""Listens to every command signal of the program on the session bus until ended; prints how many
it heard."""
import signal
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
heard = [0]
for member in ('BeginCommand', 'EndCommand', 'CommandCancelled', 'CommandFailed'):
    bus.add_signal_receiver(lambda *args: heard.__setitem__(0, heard[0] + 1), signal_name=member,
                            bus_name='org.vexil.Vexil')
loop = GLib.MainLoop()
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
print(heard[0])
sys.stdout.flush()
