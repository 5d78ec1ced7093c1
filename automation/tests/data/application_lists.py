#!/usr/bin/python3
"""The application's locale and module lists, for a program started in a Canadian French locale:
LocaleId is that locale's number, ListDrx names the engine's modules loaded (the drawing commands
among them, by their file).
Usage: application_lists.py <vexil> <folder>. Exits 0 when everything held, else prints what did
not and exits 1."""
import os

os.environ['LC_ALL'] = 'fr_CA.UTF-8'
os.environ['LANGUAGE'] = 'fr_CA'

from vexil_on_bus import APP, check, quit_and_report, start_client  # noqa: E402

vexil, folder, bus, program, app, app_props = start_client()

locale_id = app_props.Get(APP, 'LocaleId')
check(locale_id == 0x0C0C, 'LocaleId in fr_CA is %s' % hex(locale_id))

modules = [str(m) for m in app.ListDrx(dbus_interface=APP)]
check(any(os.path.basename(m).startswith('FxDrawingCommands') and os.path.isabs(m) and os.path.isfile(m)
          for m in modules), 'ListDrx names no drawing-commands module file: %s' % modules)
check(len(set(modules)) == len(modules), 'ListDrx names a module twice: %s' % modules)

quit_and_report(app, program)
