#!/usr/bin/python3
"""The menu groups through the bus: the collection in the customisation manager's order, a group's
name, kind and file, Load of a partial customisation file (a missing file and a taken name load
nothing), and a group object whose group was unloaded meanwhile. Usage: menu_groups.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import os
import sys

import dbus
from vexil_on_bus import APP, NAME, PROPS, check, quit_and_report, refused, start_client

GROUPS = 'org.vexil.Vexil.MenuGroups'
GROUP = 'org.vexil.Vexil.MenuGroup'


vexil, folder, bus, program, app, app_props = start_client()
groups_path = app_props.Get(APP, 'MenuGroups')
check(app_props.Get(APP, 'MenuGroups') == groups_path, 'MenuGroups gave another object the second time')
groups_object = bus.get_object(NAME, groups_path)
groups = dbus.Interface(groups_object, GROUPS)
groups_props = dbus.Interface(groups_object, PROPS)


def group(path, prop):
    return bus.get_object(NAME, path).Get(GROUP, prop, dbus_interface=PROPS)


count = groups_props.Get(GROUPS, 'Count')
check(count >= 1, 'no menu group is loaded')
check(groups.List() == [], 'List names groups before any was asked for')
first = groups.Item(dbus.Int32(0))
check(groups.Item('0') == first, 'the text "0" is not index 0')
check(groups.Item(dbus.Int16(0)) == first, 'a second Item 0 made another object')
check(groups.List() == [first], 'List after Item 0: %s' % groups.List())
kinds = [group(groups.Item(dbus.Int32(i)), 'Type') for i in range(count)]
check(sorted(kinds) == [0] + [1] * (count - 1), 'the kinds of the groups are %s' % kinds)
main = groups.Item(dbus.Int32(kinds.index(0)))
check(group(main, 'Name') != '', 'the main group has no name')
check(os.path.isfile(group(main, 'MenuFileName')), 'the main group\'s file %s is no file' % group(main, 'MenuFileName'))
check(groups_props.Get(GROUPS, 'Parent') == '/org/vexil/Vexil/Application', 'the collection\'s parent')
check(group(first, 'Parent') == groups_path, 'the group\'s parent is %s' % group(first, 'Parent'))
refused(lambda: groups.Item(dbus.Int32(count)), 'org.vexil.Vexil.Error.Failed', 'Item(Count)')
refused(lambda: groups.Item(group(first, 'Name')), 'org.vexil.Vexil.Error.TypeMismatch', 'Item by name')
check(group(first, 'Menus') == group(first, 'Menus') != '/', 'Menus is not one object')
refused(lambda: bus.get_object(NAME, first).Unload(dbus_interface=GROUP), 'org.freedesktop.DBus.Error.NotSupported',
        'Unload')

# A missing or unreadable file loads nothing and says so; a partial file loads once, answering
# its group; its name is then taken.
refused(lambda: groups.Load(os.path.join(folder, 'missing.xml'), {}), 'org.vexil.Vexil.Error.Failed', 'a missing file')
unreadable = os.path.join(folder, 'unreadable.xml')
os.mkfifo(unreadable)
refused(lambda: groups.Load(unreadable, {}, timeout=30), 'org.vexil.Vexil.Error.Failed', 'a FIFO')
check(groups_props.Get(GROUPS, 'Count') == count, 'a missing file changed Count')
extra = os.path.join(folder, 'extra.xml')
with open(extra, 'w') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<ui><group name="ZZEXTRA" id="ZZEXTRA"><menus/><toolbars/>'
            '</group></ui>\n')
answered = groups.Load(extra, {})
check(answered != '/' and group(answered, 'Name') == 'ZZEXTRA', 'Load answered %s' % answered)
check(groups_props.Get(GROUPS, 'Count') == count + 1, 'Load of a partial file gave Count %s' % groups_props.Get(GROUPS, 'Count'))
refused(lambda: groups.Load(extra, {}), 'org.vexil.Vexil.Error.Failed', 'a group loaded again')
check(groups_props.Get(GROUPS, 'Count') == count + 1, 'a taken name was loaded again')
loaded = [groups.Item(dbus.Int32(i)) for i in range(count + 1)]
named = [p for p in loaded if group(p, 'Name') == 'ZZEXTRA']
check(len(named) == 1 and group(named[0], 'Type') == 1, 'the loaded group is not there as a partial group')
check(len(named) == 1 and os.path.samefile(group(named[0], 'MenuFileName'), extra), 'the loaded group\'s file')

# Unloaded by the user's MENUUNLOAD, the group's object says so.
docs = bus.get_object(NAME, app_props.Get(APP, 'Documents'))
doc = bus.get_object(NAME, docs.Add({}, dbus_interface='org.vexil.Vexil.Documents', timeout=120))
doc.SendCommand('_MENUUNLOAD ZZEXTRA\n', dbus_interface='org.vexil.Vexil.Document', timeout=60)
check(groups_props.Get(GROUPS, 'Count') == count, 'MENUUNLOAD left Count at %s' % groups_props.Get(GROUPS, 'Count'))
if named:
    refused(lambda: group(named[0], 'Name'), 'org.vexil.Vexil.Error.Failed', 'the unloaded group\'s Name')

quit_and_report(app, program)
