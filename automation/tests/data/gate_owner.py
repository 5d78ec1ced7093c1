#!/usr/bin/python3
"""On a bus that admits every user: starts Vexil, makes a drawing, has a client of another user
(run by setpriv as nobody) try every member, property and introspection of every object kind in
the contract files, and checks that nothing changed. Usage: gate_owner.py <vexil> <contract folder>."""
import os
import subprocess
import sys
import time

import dbus
from vexil_on_bus import NAME, PROPS, problems, report_problems, start_vexil

vexil, contract = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
program = start_vexil(vexil, bus)
app = bus.get_object(NAME, '/org/vexil/Vexil/Application')
docs_path = app.Get('org.vexil.Vexil.Application', 'Documents', dbus_interface=PROPS)
docs = bus.get_object(NAME, docs_path)
doc_path = docs.Add({}, dbus_interface='org.vexil.Vexil.Documents', timeout=120)
doc = bus.get_object(NAME, doc_path)
doc.SetVariable('LUPREC', dbus.Int16(3), dbus_interface='org.vexil.Vexil.Document')
open_before = docs.Get('org.vexil.Vexil.Documents', 'Count', dbus_interface=PROPS)

groups_path = app.Get('org.vexil.Vexil.Application', 'MenuGroups', dbus_interface=PROPS)
group_path = bus.get_object(NAME, groups_path).Item(dbus.Int32(0), dbus_interface='org.vexil.Vexil.MenuGroups')
group = bus.get_object(NAME, group_path)
menus_path = group.Get('org.vexil.Vexil.MenuGroup', 'Menus', dbus_interface=PROPS)
menu_path = bus.get_object(NAME, menus_path).Item(dbus.Int32(0), dbus_interface='org.vexil.Vexil.PopupMenus')
toolbars_path = group.Get('org.vexil.Vexil.MenuGroup', 'Toolbars', dbus_interface=PROPS)
toolbar_path = bus.get_object(NAME, toolbars_path).Item(dbus.Int32(0), dbus_interface='org.vexil.Vexil.Toolbars')
preferences_path = app.Get('org.vexil.Vexil.Application', 'Preferences', dbus_interface=PROPS)
preferences = bus.get_object(NAME, preferences_path)
objects = {
    'org.vexil.Vexil.MenuBar': str(app.Get('org.vexil.Vexil.Application', 'MenuBar', dbus_interface=PROPS)),
    'org.vexil.Vexil.PopupMenus': str(menus_path),
    'org.vexil.Vexil.PopupMenu': str(menu_path),
    'org.vexil.Vexil.PopupMenuItem': str(bus.get_object(NAME, menu_path).Item(
        dbus.Int32(0), dbus_interface='org.vexil.Vexil.PopupMenu')),
    'org.vexil.Vexil.Toolbars': str(toolbars_path),
    'org.vexil.Vexil.Toolbar': str(toolbar_path),
    'org.vexil.Vexil.ToolbarItem': str(bus.get_object(NAME, toolbar_path).Item(
        dbus.Int32(0), dbus_interface='org.vexil.Vexil.Toolbar')),
    'org.vexil.Vexil.Preferences': str(preferences_path),
    'org.vexil.Vexil.MenuGroups': str(groups_path),
    'org.vexil.Vexil.MenuGroup': str(group_path),
    'org.vexil.Vexil.Factory': '/org/vexil/Vexil',
    'org.vexil.Vexil.Application': '/org/vexil/Vexil/Application',
    'org.vexil.Vexil.Documents': str(docs_path),
    'org.vexil.Vexil.Document': str(doc_path),
    'org.vexil.Vexil.Plot': str(doc.Get('org.vexil.Vexil.Document', 'Plot', dbus_interface=PROPS)),
    'org.vexil.Vexil.Utility': str(doc.Get('org.vexil.Vexil.Document', 'Utility', dbus_interface=PROPS)),
    'org.vexil.Vexil.SelectionSets': str(doc.Get('org.vexil.Vexil.Document', 'SelectionSets', dbus_interface=PROPS)),
    'org.vexil.Vexil.SelectionSet': str(bus.get_object(NAME, doc.Get('org.vexil.Vexil.Document', 'SelectionSets',
                                                                       dbus_interface=PROPS)).Add(
        'Guarded', dbus_interface='org.vexil.Vexil.SelectionSets')),
}
# The classes a client makes for itself besides applications, held for this client.
factory = bus.get_object(NAME, '/org/vexil/Vexil')
for kind in ('SecurityParams', 'LayerStateManager'):
    objects['org.vexil.Vexil.' + kind] = str(factory.CreateInstance(kind, dbus_interface='org.vexil.Vexil.Factory'))
for group_name in ('Files', 'Display', 'OpenSave', 'Output', 'System', 'User', 'Drafting', 'Selection', 'Profiles'):
    objects['org.vexil.Vexil.Preferences' + group_name] = str(
        preferences.Get('org.vexil.Vexil.Preferences', group_name, dbus_interface=PROPS))
stranger = subprocess.run(['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '/usr/bin/python3',
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), 'gate_stranger.py'),
                           os.environ['DBUS_SESSION_BUS_ADDRESS'], contract] +
                          ['%s=%s' % kv for kv in objects.items()], capture_output=True, text=True)
problems.extend(line for line in stranger.stdout.splitlines() if line)
if stranger.returncode != 0 and not problems:
    problems.append('the stranger failed: %s' % stranger.stderr)

count = docs.Get('org.vexil.Vexil.Documents', 'Count', dbus_interface=PROPS)
if count != open_before:
    problems.append('the drawings open after the stranger: %d, before: %d' % (count, open_before))
if doc.GetVariable('LUPREC', dbus_interface='org.vexil.Vexil.Document') != 3:
    problems.append('LUPREC changed')
docs.Close(dbus_interface='org.vexil.Vexil.Documents', timeout=120)
app.Quit(dbus_interface='org.vexil.Vexil.Application')
program.wait(60)
report_problems()
