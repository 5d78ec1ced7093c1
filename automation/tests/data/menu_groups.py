#!/usr/bin/python3
"""The menu groups through the bus: the collection in the customisation manager's order, a group's
name, kind and file, Load of a partial customisation file (a missing file, a taken name and a
file of the main group load nothing and say why), and a group object whose group was unloaded
meanwhile. Usage: menu_groups.py <vexil>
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
for member in ('Menus', 'Toolbars'):
    check(group(first, member) == group(first, member) != '/', '%s is not one object' % member)
# The groups are in the order of their names.
names = [group(groups.Item(dbus.Int32(i)), 'Name') for i in range(count)]
check(names == sorted(names), 'the groups are not in the order of their names: %s' % names)
first_object = bus.get_object(NAME, first)
for name, call in (('Unload', lambda: first_object.Unload(dbus_interface=GROUP)),
                   ('Save', lambda: first_object.Save(dbus.Int32(1), dbus_interface=GROUP)),
                   ('SaveAs', lambda: first_object.SaveAs(os.path.join(folder, 'saved.xml'), dbus.Int32(1),
                                                          dbus_interface=GROUP))):
    refused(call, 'org.freedesktop.DBus.Error.NotSupported', name)
check(not os.path.exists(os.path.join(folder, 'saved.xml')), 'SaveAs wrote a file')

# A missing or unreadable file loads nothing and says so; a partial file loads once, answering
# its group; its name is then taken.
def refused_because(call, reason, what):
    """The call answers Failed, and its message tells the reason."""
    try:
        call()
        check(False, '%s: no error' % what)
    except dbus.DBusException as error:
        check(error.get_dbus_name() == 'org.vexil.Vexil.Error.Failed' and reason in error.get_dbus_message(),
              '%s: %s %s' % (what, error.get_dbus_name(), error.get_dbus_message()))


refused_because(lambda: groups.Load(os.path.join(folder, 'missing.xml'), {}), 'menu group: ', 'a missing file')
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
refused_because(lambda: groups.Load(extra, {}), 'loaded already', 'a group loaded again')
check(groups_props.Get(GROUPS, 'Count') == count + 1, 'a taken name was loaded again')
# A partial file that names the main group is refused.
as_main = os.path.join(folder, 'as_main.xml')
with open(as_main, 'w') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<ui><group name="%s" id="ASMAIN"><menus/><toolbars/>'
            '</group></ui>\n' % group(main, 'Name'))
refused_because(lambda: groups.Load(as_main, {}), 'cannot be the same as the main', 'a file of the main group')
check(groups_props.Get(GROUPS, 'Count') == count + 1, 'a file of the main group was loaded')
loaded = [groups.Item(dbus.Int32(i)) for i in range(count + 1)]
named = [p for p in loaded if group(p, 'Name') == 'ZZEXTRA']
check(len(named) == 1 and group(named[0], 'Type') == 1, 'the loaded group is not there as a partial group')
check(loaded.index(named[0]) == sorted(names + ['ZZEXTRA']).index('ZZEXTRA') if named else False,
      'the loaded group is not at the place its name gives it')
check(len(named) == 1 and os.path.samefile(group(named[0], 'MenuFileName'), extra), 'the loaded group\'s file')

# Unloaded by the user's MENUUNLOAD, the group's object says so.
docs = bus.get_object(NAME, app_props.Get(APP, 'Documents'))
doc = bus.get_object(NAME, docs.Add({}, dbus_interface='org.vexil.Vexil.Documents', timeout=120))
doc.SendCommand('_MENUUNLOAD ZZEXTRA\n', dbus_interface='org.vexil.Vexil.Document', timeout=60)
check(groups_props.Get(GROUPS, 'Count') == count, 'MENUUNLOAD left Count at %s' % groups_props.Get(GROUPS, 'Count'))
if named:
    refused(lambda: group(named[0], 'Name'), 'org.vexil.Vexil.Error.Failed', 'the unloaded group\'s Name')

quit_and_report(app, program)
