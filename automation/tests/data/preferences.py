#!/usr/bin/python3
"""The preferences through the bus: the nine groups of the root, a member of each kind (option
key, application variable, bit of a variable, file location) read and written with its
conversions, refused values that change nothing, and the profiles: copied, switched (the groups a
client holds read the new profile), refused operations that say so (a profile imported from a FIFO
among them, at once). Usage: preferences.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import os
import sys

import dbus
from vexil_on_bus import APP, FAILED, NAME, PROPS, check, quit_and_report, refused, start_client

PREFS = 'org.vexil.Vexil.Preferences'

vexil, folder, bus, program, app, app_props = start_client()
root_path = app_props.Get(APP, 'Preferences')
check(app_props.Get(APP, 'Preferences') == root_path, 'Preferences gave another object the second time')
root = bus.get_object(NAME, root_path)
GROUPS = ['Files', 'Display', 'OpenSave', 'Output', 'System', 'User', 'Drafting', 'Selection', 'Profiles']
paths = {g: root.Get(PREFS, g, dbus_interface=PROPS) for g in GROUPS}
check(len(set(paths.values())) == 9, 'the nine groups are not nine objects: %s' % paths)
check(root.Get(PREFS, 'Files', dbus_interface=PROPS) == paths['Files'], 'Files gave another object the second time')


def get(group, member):
    return bus.get_object(NAME, paths[group]).Get(PREFS + group, member, dbus_interface=PROPS)


def put(group, member, value):
    bus.get_object(NAME, paths[group]).Set(PREFS + group, member, value, dbus_interface=PROPS)


def method(group, member, *args):
    return getattr(bus.get_object(NAME, paths[group]), member)(*args, dbus_interface=PREFS + group)


for g in GROUPS:
    check(get(g, 'Application') == '/org/vexil/Vexil/Application', '%s.Application is %s' % (g, get(g, 'Application')))

# A document to read the application variables the members write.
docs = bus.get_object(NAME, app_props.Get(APP, 'Documents'))
doc = bus.get_object(NAME, docs.Add({}, dbus_interface='org.vexil.Vexil.Documents', timeout=120))


def variable(name):
    return doc.GetVariable(name, dbus_interface='org.vexil.Vexil.Document')


def set_variable(name, value):
    doc.SetVariable(name, value, dbus_interface='org.vexil.Vexil.Document')


# Option keys: stored and read back unchanged, colours included.
for group, member, value in [('Display', 'GraphicsWinModelBackgrndColor', dbus.Int32(-2147483643)),
                             ('Display', 'TextFont', 'Monospace'), ('Display', 'DisplayScreenMenu', True),
                             ('OpenSave', 'SaveAsType', dbus.Int32(-5)), ('Output', 'PrinterSpoolAlert', dbus.Int32(7)),
                             ('User', 'KeyboardAccelerator', dbus.Int32(5)), ('Selection', 'PickGroup', True),
                             ('Drafting', 'DynaSnapMarkerSize', dbus.Int32(12))]:
    put(group, member, value)
    check(get(group, member) == value, '%s.%s reads %r after %r' % (group, member, get(group, member), value))
refused(lambda: put('Display', 'TextFontSize', 'big'), 'org.freedesktop.DBus.Error.InvalidArgs', 'a text for a number')

# Application variables: a number that does not fit a 16-bit variable is refused, not cut to its
# low bits (65541 is not 5); refused values change nothing.
put('Display', 'CursorSize', dbus.Int32(5))
refused(lambda: put('Display', 'CursorSize', dbus.Int32(65546)), FAILED, 'CursorSize 65546')
check(variable('CURSORSIZE') == 5 and get('Display', 'CursorSize') == 5, 'CursorSize 65546 gave %s' % variable('CURSORSIZE'))
refused(lambda: put('Display', 'CursorSize', dbus.Int32(0)), FAILED, 'CursorSize 0')
check(variable('CURSORSIZE') == 5, 'a refused CursorSize changed CURSORSIZE to %s' % variable('CURSORSIZE'))
put('OpenSave', 'AutoSaveInterval', dbus.Int32(600))
refused(lambda: put('OpenSave', 'AutoSaveInterval', dbus.Int32(601)), FAILED, 'AutoSaveInterval 601')
check(get('OpenSave', 'AutoSaveInterval') == 600, 'AutoSaveInterval is %s' % get('OpenSave', 'AutoSaveInterval'))
put('OpenSave', 'LogFileOn', True)
check(variable('LOGFILEMODE') == 1, 'LogFileOn true gave LOGFILEMODE %s' % variable('LOGFILEMODE'))
put('OpenSave', 'LogFileOn', False)
check(variable('LOGFILEMODE') == 0 and get('OpenSave', 'LogFileOn') is not True, 'LogFileOn false')
put('Selection', 'PickBoxSize', dbus.Int32(3))
refused(lambda: put('Selection', 'PickBoxSize', dbus.Int32(65540)), FAILED, 'PickBoxSize 65540')
check(variable('PICKBOX') == 3, 'PickBoxSize 65540 gave PICKBOX %s' % variable('PICKBOX'))
grips = variable('GRIPHOT')
refused(lambda: put('Selection', 'GripColorSelected', dbus.Int32(256)), FAILED, 'GripColorSelected 256')
check(variable('GRIPHOT') == grips, 'a refused GripColorSelected changed GRIPHOT')
put('Output', 'DefaultPlotStyleForObjects', '')
check(get('Output', 'DefaultPlotStyleForObjects') == '', 'DefaultPlotStyleForObjects is not empty')
put('System', 'LoadAcadLspInAllDocuments', True)
check(get('System', 'LoadAcadLspInAllDocuments') is not False and variable('ACADLSPASDOC') != 0, 'ACADLSPASDOC')

# Bits of variables: the member's bit changes, the others stay.
set_variable('DYNASNAP', dbus.Int16(39))
put('Drafting', 'DynaSnapMagnet', False)
check(variable('DYNASNAP') == 35, 'DynaSnapMagnet false on 39 gave %s' % variable('DYNASNAP'))
put('Drafting', 'DynaSnapMagnet', True)
check(variable('DYNASNAP') == 39, 'DynaSnapMagnet true on 35 gave %s' % variable('DYNASNAP'))
set_variable('TRACKPATH', dbus.Int16(3))
put('Drafting', 'FullScreenTrackingVector', False)
check(variable('TRACKPATH') == 2 and get('Drafting', 'PolarTrackingVector') == True, 'TRACKPATH is %s' % variable('TRACKPATH'))
set_variable('SHORTCUTMENU', dbus.Int16(16))
put('User', 'ShortCutMenuDisplay', True)
check(variable('SHORTCUTMENU') == 11, 'ShortCutMenuDisplay true on 16 gave %s' % variable('SHORTCUTMENU'))
put('User', 'SCMEditMode', dbus.Int32(0))
check(variable('SHORTCUTMENU') == 9, 'SCMEditMode 0 on 11 gave %s' % variable('SHORTCUTMENU'))
# The command-mode menu: options only (8, as ShortCutMenuDisplay sets it), always (4) or Enter.
check(get('User', 'SCMCommandMode') == 1, 'SCMCommandMode on 9 reads %s' % get('User', 'SCMCommandMode'))
for mode, expected in ((2, 5), (0, 1), (1, 9)):
    put('User', 'SCMCommandMode', dbus.Int32(mode))
    check(variable('SHORTCUTMENU') == expected and get('User', 'SCMCommandMode') == mode,
          'SCMCommandMode %d gave SHORTCUTMENU %s' % (mode, variable('SHORTCUTMENU')))
refused(lambda: put('User', 'SCMCommandMode', dbus.Int32(3)), FAILED, 'SCMCommandMode 3')
check(variable('SHORTCUTMENU') == 9, 'a refused SCMCommandMode changed SHORTCUTMENU')
set_variable('SHORTCUTMENU', dbus.Int16(0))
put('User', 'SCMTimeMode', True)
check(variable('SHORTCUTMENU') == 16 and get('User', 'SCMTimeMode') == True, 'SCMTimeMode true on 0')

# File locations.
put('Files', 'SupportPath', '/one;/two')
check(get('Files', 'SupportPath') == '/one/;/two/', 'SupportPath of two joined folders reads %r' % get('Files', 'SupportPath'))
put('Files', 'TempFilePath', folder + '\\\\')
check(get('Files', 'TempFilePath') == folder + '/', 'TempFilePath reads %r' % get('Files', 'TempFilePath'))
put('Files', 'TempFilePath', '')
check(get('Files', 'TempFilePath') == '', 'an empty TempFilePath reads %r' % get('Files', 'TempFilePath'))
put('Files', 'TemplateDwgPath', folder + '//a/../b')
check(get('Files', 'TemplateDwgPath') == folder + '/b/', 'TemplateDwgPath is not cleaned: %r' % get('Files', 'TemplateDwgPath'))
# An empty template folder or menu file reads the language's default (never "/", the root); an
# empty list of folders is refused on reading.
put('Files', 'TemplateDwgPath', '')
check(get('Files', 'TemplateDwgPath') not in ('', '/'), 'an empty TemplateDwgPath reads %r' % get('Files', 'TemplateDwgPath'))
put('Files', 'MenuFile', '')
check(get('Files', 'MenuFile') != '', 'an empty MenuFile reads no default')
support = get('Files', 'SupportPath')
put('Files', 'SupportPath', '')
refused(lambda: get('Files', 'SupportPath'), FAILED, 'SupportPath of no folder read')
put('Files', 'SupportPath', support)
put('Files', 'AutoSavePath', folder)
check(get('Files', 'AutoSavePath') == folder + '/', 'AutoSavePath reads %r' % get('Files', 'AutoSavePath'))
method('Files', 'SetProjectFilePath', 'P', folder)
check(method('Files', 'GetProjectFilePath', 'P') == '', 'a project file path is kept')
put('Files', 'ObjectARXPath', folder)
check(get('Files', 'ObjectARXPath') == '', 'ObjectARXPath is kept')
refused(lambda: put('Files', 'ConfigFile', 'x'), 'org.freedesktop.DBus.Error.PropertyReadOnly', 'ConfigFile set')
# The recent-files list is the program's, whichever profile is current.
doc.SaveAs(os.path.join(folder, 'recent.dxf'), {'SaveAsType': dbus.Int32(37)}, dbus_interface='org.vexil.Vexil.Document', timeout=120)
recent = get('OpenSave', 'MRUNumber')
check(recent >= 1, 'MRUNumber is %s after a save' % recent)

# Profiles: a copy made before a change keeps the old value; switching to it makes the groups
# already held read it; refused operations say so and change nothing.
first = get('Profiles', 'ActiveProfile')
put('Display', 'TextFontSize', dbus.Int32(10))
method('Profiles', 'CopyProfile', first, 'Second')
names = method('Profiles', 'GetAllProfileNames')
check(first in names and 'Second' in names, 'the profiles are %s' % names)
put('Display', 'TextFontSize', dbus.Int32(13))
refused(lambda: put('Profiles', 'ActiveProfile', 'NoSuchProfile'), FAILED, 'ActiveProfile of no profile')
check(get('Profiles', 'ActiveProfile') == first, 'a refused ActiveProfile changed the profile')
put('Profiles', 'ActiveProfile', 'Second')
check(get('Profiles', 'ActiveProfile') == 'Second', 'ActiveProfile did not switch')
check(get('Display', 'TextFontSize') == 10, 'the held Display group reads %s in the new profile' % get('Display', 'TextFontSize'))
check(get('OpenSave', 'MRUNumber') == recent, 'MRUNumber is %s in the new profile' % get('OpenSave', 'MRUNumber'))
refused(lambda: method('Profiles', 'DeleteProfile', 'Second'), FAILED, 'DeleteProfile of the current profile')
check('Second' in method('Profiles', 'GetAllProfileNames'), 'the current profile was deleted')
refused(lambda: method('Profiles', 'ExportProfile', 'Second', ''), FAILED, 'ExportProfile to no file')
exported = os.path.join(folder, 'second.xml')
method('Profiles', 'ExportProfile', 'Second', exported)
check(os.path.isfile(exported), 'ExportProfile wrote nothing')
method('Profiles', 'RenameProfile', 'Second', 'Third')
check(get('Profiles', 'ActiveProfile') == 'Third', 'the renamed current profile is not current')
check('Second' not in method('Profiles', 'GetAllProfileNames'), 'the renamed profile is still listed')
method('Profiles', 'ImportProfile', 'Fourth', exported, True)
check('Fourth' in method('Profiles', 'GetAllProfileNames'), 'ImportProfile made no profile')
# A FIFO is refused before anything waits on it: the call answers at once and others are served.
fifo = os.path.join(folder, 'fifo.xml')
os.mkfifo(fifo)
refused(lambda: method('Profiles', 'ImportProfile', 'Fifth', fifo, True), FAILED, 'ImportProfile of a FIFO')
check('Fifth' not in method('Profiles', 'GetAllProfileNames'), 'ImportProfile of a FIFO made a profile')

quit_and_report(app, program)
