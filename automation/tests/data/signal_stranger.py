#!/usr/bin/python3
"""Run as another user: listens on the bus for every signal of the program's connection (as any
listener may, without eavesdropping), prints "ready" once it listens, and when its standard input
closes prints one line for each signal it heard. Usage: signal_stranger.py <bus address>"""
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])
heard = []
bus.add_signal_receiver(lambda *args, **kw: heard.append((kw['member'], [str(a) for a in args])),
                        sender_keyword='sender', member_keyword='member')
loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, lambda *_: loop.quit() or False)
print('ready', flush=True)
loop.run()
for member, args in heard:
    if member not in ('NameOwnerChanged', 'NameAcquired', 'NameLost'):
        print('heard %s %s' % (member, args))
