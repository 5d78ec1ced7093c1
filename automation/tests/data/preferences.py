#!/usr/bin/python3
"""The preferences through the bus: the nine groups of the root; every member of Display,
Drafting, Selection and Files on its own option key (as the exported profile file shows it),
application variable or bit, read and written with its conversions; refused values that change
nothing; a variable's change taken back by U; and the profiles: copied, switched (the groups a
client holds read the new profile), renamed, exported with the variables, imported (a stored 2
reads true), and refused operations that say so, naming the profile or file (a profile imported
from a FIFO among them, at once). Usage: preferences.py <vexil> <folder>. Exits 0 when
everything held, else prints what did not and exits 1."""
import os
import sys
import xml.etree.ElementTree as ElementTree

import dbus
from vexil_on_bus import APP, FAILED, INVALID_ARGS, NAME, PROPS, check, quit_and_report, refused, start_client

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
# The preferences are made only by an application: an application another client makes has its
# own, whose groups read the same current profile and whose Application is the program's.
other = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
factory = other.get_object(NAME, '/org/vexil/Vexil')
refused(lambda: factory.CreateInstance('Preferences', dbus_interface='org.vexil.Vexil.Factory'), INVALID_ARGS,
        'CreateInstance of Preferences')
made = other.get_object(NAME, factory.CreateInstance('Application', dbus_interface='org.vexil.Vexil.Factory', timeout=120))
made_root = made.Get(APP, 'Preferences', dbus_interface=PROPS)
made_files = other.get_object(NAME, other.get_object(NAME, made_root).Get(PREFS, 'Files', dbus_interface=PROPS))
check(made_root != root_path and made_files.object_path != paths['Files'], 'the made application shares the preferences')
check(made_files.Get(PREFS + 'Files', 'SupportPath', dbus_interface=PROPS) == get('Files', 'SupportPath') and
      made_files.Get(PREFS + 'Files', 'Application', dbus_interface=PROPS) == '/org/vexil/Vexil/Application',
      'the made application\'s Files reads another profile or application')
other.close()

# A document to read the application variables the members write.
docs = bus.get_object(NAME, app_props.Get(APP, 'Documents'))
doc = bus.get_object(NAME, docs.Add({}, dbus_interface='org.vexil.Vexil.Documents', timeout=120))


def variable(name):
    return doc.GetVariable(name, dbus_interface='org.vexil.Vexil.Document')


def set_variable(name, value):
    doc.SetVariable(name, value, dbus_interface='org.vexil.Vexil.Document')


# Until a client writes them, the drafting and selection options are their defaults.
for group, member, default in [('Drafting', 'DynaSnapMarkerColor', 2), ('Drafting', 'DynaSnapMarkerSize', 10),
                               ('Drafting', 'AlignmentPointAcquisition', 0), ('Selection', 'PickGroup', False)]:
    check(get(group, member) == default, '%s.%s starts at %r' % (group, member, get(group, member)))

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
# (The folder is there: one that has gone reads the default while it is missing.)
os.makedirs(folder + '/b', exist_ok=True)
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


def exported_settings(profile):
    """The settings of a profile as its exported file holds them: {'group/key': value}."""
    path = os.path.join(folder, 'rows-%d.xml' % len(os.listdir(folder)))
    method('Profiles', 'ExportProfile', profile, path)
    found = {}

    def walk(element, prefix):
        for child in element:
            name = prefix + child.get('name', '')
            if child.tag == 'setting':
                found[name] = child.get('value')
            else:
                walk(child, name + '/')
    walk(ElementTree.parse(path).getroot(), '')
    return found


def stored(settings, group, key):
    """The value of a key of a settings group, wherever the file nests the group."""
    for path, value in settings.items():
        if path == group + '/' + key or path.endswith('/' + group + '/' + key):
            return value
    return None


# Every option member writes its own key of its own group of the current profile, as the profile
# file shows it (and reads it back): (bus group, member, value, settings group, key, as stored).
OPTION_ROWS = [
    ('Display', 'LayoutDisplayMargins', False, 'preferences_display', 'LayoutDisplayMargins', '0'),
    ('Display', 'LayoutDisplayPaper', False, 'preferences_display', 'LayoutDisplayPaper', '0'),
    ('Display', 'LayoutDisplayPaperShadow', False, 'preferences_display', 'LayoutDisplayPaperShadow', '0'),
    ('Display', 'LayoutShowPlotSetup', False, 'preferences_display', 'LayoutShowPlotSetup', '0'),
    ('Display', 'LayoutCreateViewport', False, 'preferences_display', 'LayoutCreateViewport', '0'),
    ('Display', 'DisplayScrollBars', True, 'preferences_display', 'DisplayScrollBars', '1'),
    ('Display', 'DockedVisibleLines', dbus.Int32(7), 'preferences_display', 'DockedVisibleLines', '7'),
    ('Display', 'ModelCrosshairColor', dbus.Int32(0x0000FF), 'preferences_display', 'ModelCrosshairColor', '255'),
    ('Display', 'GraphicsWinLayoutBackgrndColor', dbus.Int32(0x102030), 'preferences_display',
     'GraphicsWinLayoutBackgrndColor', str(0x102030)),
    ('Display', 'TextWinBackgrndColor', dbus.Int32(0x203040), 'preferences_display', 'TextWinBackgrndColor', str(0x203040)),
    ('Display', 'TextWinTextColor', dbus.Int32(0x304050), 'preferences_display', 'TextWinTextColor', str(0x304050)),
    ('Display', 'LayoutCrosshairColor', dbus.Int32(0x405060), 'preferences_display', 'LayoutCrosshairColor', str(0x405060)),
    ('Display', 'AutoTrackingVecColor', dbus.Int32(0x506070), 'preferences_display', 'AutoTrackingVecColor', str(0x506070)),
    ('Display', 'TextFontStyle', dbus.Int32(3), 'preferences_display', 'TextFontStyle', '3'),
    ('Display', 'TextFontSize', dbus.Int32(11), 'preferences_display', 'TextFontSize', '11'),
    ('Display', 'HistoryLines', dbus.Int32(321), 'preferences_display', 'HistoryLines', '321'),
    ('Display', 'DisplayLayoutTabs', False, 'preferences_display', 'DisplayLayoutTabs', '0'),
    ('Display', 'TrueColorImages', True, 'preferences_display', 'TrueColorImages', '1'),
    ('Drafting', 'DynaSnapMarkerColor', dbus.Int32(256), 'preferences_drafting', 'DynaSnapMarkerColor', '256'),
    ('Drafting', 'AlignmentPointAcquisition', dbus.Int32(1), 'preferences_drafting', 'AlignmentPointAcquisition', '1'),
]
for group, member, value, _, _, _ in OPTION_ROWS:
    put(group, member, value)
    check(get(group, member) == value, '%s.%s reads %r after %r' % (group, member, get(group, member), value))
# The files' members: (member, value written, key of the group "files", as stored, as read): a
# list of folders is stored joined by ";", a folder reads with one "/", other texts as written.
FILE_ROWS = [
    ('DriversPath', folder + '/drv', 'drivers_path', folder + '/drv', folder + '/drv/'),
    ('HelpFilePath', folder + '/help.qch', 'help_file', folder + '/help.qch', folder + '/help.qch'),
    ('DefaultInternetURL', 'https://example.org/x', 'default_internet_url', 'https://example.org/x', 'https://example.org/x'),
    ('TextEditor', '/usr/bin/ed', 'text_editor', '/usr/bin/ed', '/usr/bin/ed'),
    ('MainDictionary', 'en_GB', 'main_dictionary', 'en_GB', 'en_GB'),
    ('CustomDictionary', folder + '/mine.dic', 'custom_dictionary', folder + '/mine.dic', folder + '/mine.dic'),
    ('AltFontFile', 'alt.shx', 'alt_font_file', 'alt.shx', 'alt.shx'),
    ('FontFileMap', folder + '/fonts.fmp', 'font_file_map', folder + '/fonts.fmp', folder + '/fonts.fmp'),
    ('PrintFile', folder + '/print.out', 'print_file', folder + '/print.out', folder + '/print.out'),
    ('PrintSpoolExecutable', '/usr/bin/lp', 'print_spool_executable', '/usr/bin/lp', '/usr/bin/lp'),
    ('PostScriptPrologFile', 'prolog', 'post_script_prolog_file', 'prolog', 'prolog'),
    ('PrintSpoolerPath', folder + '/spool', 'print_spooler_path', folder + '/spool', folder + '/spool/'),
    ('LogFilePath', folder + '/logs//', 'log_file_path', folder + '/logs//', folder + '/logs/'),
    ('TextureMapPath', folder + '/tex', 'texture_map_path', folder + '/tex', folder + '/tex/'),
    ('AltTabletMenuFile', 'tablet.mnu', 'alt_tablet_menu_file', 'tablet.mnu', 'tablet.mnu'),
    ('PrinterConfigPath', folder + '/pc3', 'printer_config_path', folder + '/pc3', folder + '/pc3/'),
    ('PrinterDescPath', folder + '/pmp', 'printer_desc_path', folder + '/pmp', folder + '/pmp/'),
    ('PrinterStyleSheetPath', folder + '/ctb', 'printer_style_sheet_path', folder + '/ctb', folder + '/ctb/'),
    ('WorkspacePath', folder + '/ws;' + folder + '/ws2/', 'workspace_path', folder + '/ws;' + folder + '/ws2/',
     folder + '/ws/;' + folder + '/ws2/'),
    ('ColorBookPath', folder + '/books', 'color_book_path', folder + '/books', folder + '/books/'),
    ('ToolPalettePath', folder + '/tools', 'tool_palette_path', folder + '/tools', folder + '/tools/'),
]
for member, value, _, _, read in FILE_ROWS:
    put('Files', member, value)
    check(get('Files', member) == read, 'Files.%s = %r reads %r' % (member, value, get('Files', member)))
profile = get('Profiles', 'ActiveProfile')
rows = exported_settings(profile)
for group, member, value, settings_group, key, expected in OPTION_ROWS:
    check(stored(rows, settings_group, key) == expected,
          '%s.%s = %r stored %s/%s as %r' % (group, member, value, settings_group, key, stored(rows, settings_group, key)))
for member, value, key, expected, _ in FILE_ROWS:
    check(stored(rows, 'files', key) == expected, 'Files.%s = %r stored files/%s as %r' % (member, value, key, stored(rows, 'files', key)))

# Every variable member is its variable: (group, member, value, variable, the variable's value).
VARIABLE_ROWS = [
    ('Display', 'CursorSize', dbus.Int32(7), 'CURSORSIZE', 7),
    ('Display', 'ShowRasterImage', True, 'RTDISPLAY', 1),
    ('Display', 'ImageFrameHighlight', False, 'IMAGEHLT', 0),
    ('Display', 'XRefFadeIntensity', dbus.Int32(33), 'XFADECTL', 33),
    ('Drafting', 'DynaSnapAperture', False, 'APBOX', 0),
    ('Drafting', 'DynaSnapApertureSize', dbus.Int32(17), 'APERTURE', 17),
    ('Selection', 'PickFirst', False, 'PICKFIRST', 0),
    ('Selection', 'PickAdd', False, 'PICKADD', 0),
    ('Selection', 'PickDrag', True, 'PICKDRAG', 1),
    ('Selection', 'PickAuto', False, 'PICKAUTO', 0),
    ('Selection', 'PickBoxSize', dbus.Int32(9), 'PICKBOX', 9),
    ('Selection', 'DisplayGrips', False, 'GRIPS', 0),
    ('Selection', 'DisplayGripsWithinBlocks', True, 'GRIPBLOCK', 1),
    ('Selection', 'GripColorSelected', dbus.Int32(3), 'GRIPHOT', 3),
    ('Selection', 'GripColorUnselected', dbus.Int32(4), 'GRIPCOLOR', 4),
    ('Selection', 'GripSize', dbus.Int32(8), 'GRIPSIZE', 8),
]
for group, member, value, name, expected in VARIABLE_ROWS:
    put(group, member, value)
    check(variable(name) == expected and get(group, member) == value,
          '%s.%s = %r gave %s %r, reads %r' % (group, member, value, name, variable(name), get(group, member)))
# Values the variables refuse change nothing: (group, member, refused value, variable).
REFUSED_ROWS = [('Display', 'CursorSize', 101, 'CURSORSIZE'), ('Display', 'XRefFadeIntensity', 91, 'XFADECTL'),
                ('Display', 'XRefFadeIntensity', -1, 'XFADECTL'), ('Drafting', 'DynaSnapApertureSize', 0, 'APERTURE'),
                ('Drafting', 'DynaSnapApertureSize', 51, 'APERTURE'), ('Selection', 'PickBoxSize', 51, 'PICKBOX'),
                ('Selection', 'GripSize', 0, 'GRIPSIZE'), ('Selection', 'GripSize', 256, 'GRIPSIZE'),
                ('Selection', 'GripColorUnselected', 0, 'GRIPCOLOR')]
for group, member, value, name in REFUSED_ROWS:
    before = variable(name)
    refused(lambda: put(group, member, dbus.Int32(value)), FAILED, '%s.%s %d' % (group, member, value))
    check(variable(name) == before, 'a refused %s.%s changed %s to %s' % (group, member, name, variable(name)))
# Bits: (member, variable, value before, value written, value after).
BIT_ROWS = [('DynaSnapMarker', 'DYNASNAP', 39, False, 38), ('DynaSnapTooltip', 'DYNASNAP', 39, False, 37),
            ('AutoTrackTooltip', 'DYNASNAP', 39, False, 7), ('AutoTrackTooltip', 'DYNASNAP', 7, True, 39),
            ('PolarTrackingVector', 'TRACKPATH', 3, False, 1), ('FullScreenTrackingVector', 'TRACKPATH', 0, True, 1)]
for member, name, start, value, after in BIT_ROWS:
    set_variable(name, dbus.Int16(start))
    put('Drafting', member, value)
    check(variable(name) == after and get('Drafting', member) == value,
          '%s = %r on %s %d gave %s' % (member, value, name, start, variable(name)))
set_variable('DYNASNAP', dbus.Int16(32))
check([get('Drafting', m) for m in ('DynaSnapMarker', 'DynaSnapTooltip', 'DynaSnapMagnet', 'AutoTrackTooltip')] == [False] * 3 + [True],
      'the bits of DYNASNAP 32 read wrong')
# A variable changed through a member leaves its undo record in the active drawing: U takes the
# change back.
set_variable('CURSORSIZE', dbus.Int16(7))
doc.StartUndoMark(dbus_interface='org.vexil.Vexil.Document')
put('Display', 'CursorSize', dbus.Int32(12))
doc.EndUndoMark(dbus_interface='org.vexil.Vexil.Document')
doc.SendCommand('_U\n', dbus_interface='org.vexil.Vexil.Document', timeout=120)
check(variable('CURSORSIZE') == 7, 'U after CursorSize 12 left CURSORSIZE %s' % variable('CURSORSIZE'))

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


# Refused operations name the profile or file concerned and change nothing.
names = method('Profiles', 'GetAllProfileNames')
check(names.signature == 's' and 'Third' in names, 'GetAllProfileNames gave %r' % names)
REFUSALS = [
    (lambda: method('Profiles', 'CopyProfile', 'NoSuchProfile', 'Fifth'), 'NoSuchProfile', 'CopyProfile of no profile'),
    (lambda: method('Profiles', 'CopyProfile', first, 'THIRD'), 'THIRD', 'CopyProfile over the current profile'),
    (lambda: method('Profiles', 'RenameProfile', first, 'third'), 'third', 'RenameProfile to the current profile'),
    (lambda: method('Profiles', 'ImportProfile', 'third', exported, True), 'third', 'ImportProfile over the current profile'),
    (lambda: method('Profiles', 'ResetProfile', 'NoSuchProfile'), 'NoSuchProfile', 'ResetProfile of no profile'),
    (lambda: method('Profiles', 'ImportProfile', 'Fifth', os.path.join(folder, 'none.xml'), True), 'none.xml',
     'ImportProfile of no file'),
]
for call, concerned, what in REFUSALS:
    said = refused(call, FAILED, what)
    check(concerned in said, '%s says %r' % (what, said))
    check(method('Profiles', 'GetAllProfileNames') == names and get('Profiles', 'ActiveProfile') == 'Third',
          '%s changed the profiles: %r' % (what, method('Profiles', 'GetAllProfileNames')))
# Renamed to its own name in other letters, the current profile stays one profile, and current.
method('Profiles', 'RenameProfile', 'Third', 'THIRD')
names = method('Profiles', 'GetAllProfileNames')
check([n.lower() for n in names].count('third') == 1 and get('Profiles', 'ActiveProfile').lower() == 'third',
      'renamed to THIRD the profiles are %r, %r current' % (names, get('Profiles', 'ActiveProfile')))
# The export of the current profile holds the application's variables as they are now.
put('Display', 'CursorSize', dbus.Int32(23))
check(stored(exported_settings(get('Profiles', 'ActiveProfile')), 'variables', 'CURSORSIZE') == '23',
      'the export does not hold CURSORSIZE 23')

# A profile file that holds 2 for a Boolean option reads true once that profile is current.
crafted = os.path.join(folder, 'crafted.xml')
tree = ElementTree.parse(exported)
for element in tree.iter('setting'):
    if element.get('name') == 'LayoutDisplayPaper':
        element.set('value', '2')
tree.write(crafted)
method('Profiles', 'ImportProfile', 'Crafted', crafted, True)
put('Profiles', 'ActiveProfile', 'Crafted')
check(get('Display', 'LayoutDisplayPaper') == True, 'a stored 2 reads %r' % get('Display', 'LayoutDisplayPaper'))

quit_and_report(app, program)
