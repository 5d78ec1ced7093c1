#!/usr/bin/python3
"""A support path set by a client, after the program is started again: the old list with a
folder whose name holds a blank appended is still the list, each folder in its place.
Usage: support_path_restart.py <vexil> <folder>. Exits 0 when everything held, else prints what
did not and exits 1."""
import os
import sys

import dbus
from vexil_on_bus import APP, NAME, PROPS, application, check, quit_and_report, start_vexil

PREFS = 'org.vexil.Vexil.Preferences'
vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()


def files(app_props):
    return bus.get_object(NAME, bus.get_object(NAME, app_props.Get(APP, 'Preferences')).Get(
        PREFS, 'Files', dbus_interface=PROPS))


def support(app_props):
    return str(files(app_props).Get(PREFS + 'Files', 'SupportPath', dbus_interface=PROPS))


def folders(text):
    return [f.rstrip('/') for f in text.split(';') if f]


blank = os.path.join(folder, 'my support')
os.makedirs(blank)
program = start_vexil(vexil, bus)
app, app_props = application(bus)
old = folders(support(app_props))
check(old, 'no support folders at the first start')
files(app_props).Set(PREFS + 'Files', 'SupportPath', support(app_props) + ';' + blank, dbus_interface=PROPS)
check(folders(support(app_props)) == old + [blank], 'SupportPath set reads %r' % support(app_props))
quit_and_report(app, program, report=False)

program = start_vexil(vexil, bus)
app, app_props = application(bus)
after = folders(support(app_props))
check(after[:len(old) + 1] == old + [blank], 'the support folders after a restart: %r (set %r)' % (after, old + [blank]))
quit_and_report(app, program)
