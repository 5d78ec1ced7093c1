#!/usr/bin/python3
"""A drawing closed by a client while the user has its SAVEAS dialog open: when the user then
presses Save, there is nothing left to save, so nothing is written and the program serves on (it
once crashed saving the closed drawing). Needs the display the test runs it under (xdotool types
into the program). Usage: close_during_save_dialog.py <vexil> <folder>. Exits 0 when everything
held, else prints what did not and exits 1."""
import os
import subprocess
import time

import dbus
from vexil_on_bus import APP, DOC, DOCS, NAME, PROPS, check, pump, quit_and_report, report_problems, start_client, wait_until


def xdotool(*args):
    return subprocess.run(['xdotool'] + list(args), capture_output=True, text=True).stdout.strip()


def shown(name, seconds=30):
    """The id of a shown window whose title holds the name (waiting for it), or empty."""
    deadline = time.time() + seconds
    found = ''
    while not found and time.time() < deadline:
        found = xdotool('search', '--onlyvisible', '--name', name).split('\n')[0]
        if not found:
            pump(0.2)
    return found


vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
main = ''
deadline = time.time() + 60
while not main and time.time() < deadline:
    main = xdotool('search', '--onlyvisible', '--classname', 'vexil').split('\n')[0]
    pump(0.2)
check(main != '', 'the main window was not shown')
path = app_props.Get(APP, 'ActiveDocument')
doc = dbus.Interface(bus.get_object(NAME, path), DOC)
doc.SendCommand('_LINE 0,0 10,10 \n', timeout=120)
target = os.path.join(folder, 'closed.dxf')

xdotool('windowfocus', '--sync', main)
xdotool('type', '--delay', '40', 'SAVEAS')
xdotool('key', 'Return')
dialog = shown('Save Drawing As')
check(dialog != '', 'the SAVEAS dialog was not shown')
if dialog:
    doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=60)
    # The user names a file and presses Save in the dialog of the drawing that is gone.
    xdotool('windowfocus', '--sync', dialog)
    xdotool('key', 'ctrl+a')
    xdotool('type', '--delay', '20', target)
    xdotool('key', 'Return')
    wait_until(lambda: not xdotool('search', '--onlyvisible', '--name', 'Save Drawing As'), 20)
    pump(1.0)
    check(program.poll() is None, 'the program ended when Save was pressed in the dialog of a closed drawing')
    check(not os.path.exists(target), 'the closed drawing was written')
if program.poll() is None:
    check(path not in list(docs.List()), 'the closed drawing is still listed')
    quit_and_report(app, program)
else:
    report_problems()
