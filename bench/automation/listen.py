#!/usr/bin/python3
"""The listening client of the command-signal benchmark in Python (dbus-python on the GLib main
loop), the same as bench_dbus_listen: hears every command signal of the application and document
interfaces sent by one bus name, checks their order and prints what it heard.
Usage: listen.py NAME EXPECTED
It ends once it has heard EXPECTED signals of the script's commands (SETVAR and LINE), or after 10
seconds without a signal (a minute before the first), and prints one line: the script's signals heard, the script's commands
the object with fewest began, whether every object's signals came in order, and the seconds from
the first signal to the last."""
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

name, expected = sys.argv[1], int(sys.argv[2])
DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()
state = {'heard': 0, 'script': 0, 'seen': 0, 'in_order': True, 'first': 0.0, 'last': 0.0}
objects = {}


def hear(text, path=None, member=None):
    now = time.monotonic()
    if state['heard'] == 0:
        state['first'] = now
    state['last'] = now
    state['heard'] += 1
    text = str(text)
    script = text in ('SETVAR', 'LINE')
    state['script'] += script
    obj = objects.setdefault(path, {'open': None, 'script': None, 'commands': 0})
    if member == 'BeginCommand':
        state['in_order'] &= obj['open'] is None
        obj['open'] = text
        if script:
            obj['commands'] += 1
            state['in_order'] &= text != obj['script']
            obj['script'] = text
    else:
        state['in_order'] &= obj['open'] == text
        obj['open'] = None
    if state['script'] >= expected:
        loop.quit()


for interface in ('org.vexil.Vexil.Application', 'org.vexil.Vexil.Document'):
    for signal in ('BeginCommand', 'EndCommand', 'CommandCancelled', 'CommandFailed'):
        bus.add_signal_receiver(hear, signal_name=signal, dbus_interface=interface, bus_name=name,
                                path_keyword='path', member_keyword='member')


started = time.monotonic()


def idle():
    """Ends the loop once ten seconds went by without a signal (a minute before the first)."""
    if state['heard'] == 0 and time.monotonic() - started < 60:
        return True
    if state['heard'] == state['seen']:
        loop.quit()
        return False
    state['seen'] = state['heard']
    return True


GLib.timeout_add_seconds(10, idle)
print('listening', file=sys.stderr, flush=True)
loop.run()
commands = min((o['commands'] for o in objects.values()), default=0)
print('%d %d %s %.3f' % (state['script'], commands, 'in-order' if state['in_order'] else 'out-of-order',
                         state['last'] - state['first']))
sys.stdout.flush()
