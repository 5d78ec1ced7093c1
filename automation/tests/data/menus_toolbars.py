#!/usr/bin/python3
"""The menu bar, a group's menus and tool bars through the bus, over the shipped customisation: the
menu bar's menus in order, a menu's entries with their labels, macros and kinds, a text of an entry
changed (the tool-bar button that runs the same definition shows it), indices and names as the
collections read them, and objects whose group was unloaded. Usage: menus_toolbars.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import os
import sys

import dbus
from vexil_on_bus import (APP, FAILED, NAME, PROPS, call, check, get, main_group, put, quit_and_report,
                          refused, start_client)

vexil, folder, bus, program, app, app_props = start_client()


# The menu bar: the current workspace's menus, left to right, also before any drawing is open.
bar = app_props.Get(APP, 'MenuBar')
check(app_props.Get(APP, 'MenuBar') == bar, 'MenuBar gave another object the second time')
count = get(bar, 'MenuBar', 'Count')
check(count == 8, 'the menu bar has %s menus' % count)
check(call(bar, 'MenuBar', 'List') == [], 'List names menus before any was asked for')
file_menu = call(bar, 'MenuBar', 'Item', dbus.Int32(0))
check(call(bar, 'MenuBar', 'Item', '0') == file_menu, 'the text "0" is not the first menu')
check(call(bar, 'MenuBar', 'List') == [file_menu], 'List after Item 0')
names = [get(call(bar, 'MenuBar', 'Item', dbus.Int32(i)), 'PopupMenu', 'Name') for i in range(count)]
check(names[0] == '&File' and names[-1] == '&Help', 'the menu bar reads %s' % names)
check(get(file_menu, 'PopupMenu', 'NameNoMnemonic') == 'File', 'NameNoMnemonic')
check(get(file_menu, 'PopupMenu', 'TagString') == 'ID_MnFile', 'TagString of File')
check(bool(get(file_menu, 'PopupMenu', 'OnMenuBar')), 'File is not on the menu bar')
check(not get(file_menu, 'PopupMenu', 'ShortcutMenu'), 'File is a shortcut menu')
check(get(bar, 'MenuBar', 'Parent') == '/org/vexil/Vexil/Application', 'the menu bar\'s parent')
refused(lambda: call(bar, 'MenuBar', 'Item', dbus.Int32(count)), FAILED, 'menu bar Item(Count)')
refused(lambda: call(bar, 'MenuBar', 'Item', '&File'), 'org.vexil.Vexil.Error.TypeMismatch', 'menu bar Item by name')
refused(lambda: call(bar, 'MenuBar', 'Item', dbus.Int32(-1)), 'org.vexil.Vexil.Error.Overflow', 'menu bar Item(-1)')
refused(lambda: get(file_menu, 'PopupMenu', 'Parent'), FAILED, 'Parent of a menu of the menu bar')

# The File menu's entries: "&New" runs ID_NEW, a separator follows "&Open...".
entries = get(file_menu, 'PopupMenu', 'Count')
check(entries >= 5, 'File has %s entries' % entries)
new = call(file_menu, 'PopupMenu', 'Item', dbus.Int32(0))
check(get(new, 'PopupMenuItem', 'Label') == '&New', 'the first entry\'s label')
check(get(new, 'PopupMenuItem', 'Macro') == '^C^C_NEW', 'the first entry\'s macro')
check(get(new, 'PopupMenuItem', 'HelpString') == 'Makes a new drawing', 'the first entry\'s help')
check(get(new, 'PopupMenuItem', 'Type') == 0 and get(new, 'PopupMenuItem', 'Index') == 0, 'New: type or index')
check(get(new, 'PopupMenuItem', 'Parent') == file_menu, 'the entry\'s parent')
separator = call(file_menu, 'PopupMenu', 'Item', dbus.Int32(2))
check(get(separator, 'PopupMenuItem', 'Label') == '' and get(separator, 'PopupMenuItem', 'Macro') == '',
      'the separator has a label or a macro')
check(get(separator, 'PopupMenuItem', 'Type') == 1 and get(separator, 'PopupMenuItem', 'Index') == 2,
      'the separator: type or index')
check(call(file_menu, 'PopupMenu', 'Item', dbus.Int32(entries)) == '/', 'an entry past the end is an object')
check(call(file_menu, 'PopupMenu', 'List') == [new, separator], 'the entries handed out, in order')
refused(lambda: get(new, 'PopupMenuItem', 'SubMenu'), FAILED, 'SubMenu of a plain entry')
refused(lambda: get(new, 'PopupMenuItem', 'EndSubMenuLevel'), 'org.freedesktop.DBus.Error.NotSupported',
        'EndSubMenuLevel')

# The main group's menus and tool bars: by position and by exact name.
groups = bus.get_object(NAME, app_props.Get(APP, 'MenuGroups'))
group_count = groups.Get('org.vexil.Vexil.MenuGroups', 'Count', dbus_interface=PROPS)
main = main_group(bus, app_props)
menus = get(main, 'MenuGroup', 'Menus')
check(get(main, 'MenuGroup', 'Menus') == menus, 'Menus gave another object the second time')
check(get(menus, 'PopupMenus', 'Parent') == main, 'the menus\' parent')
by_name = call(menus, 'PopupMenus', 'Item', '&File')
check(get(by_name, 'PopupMenu', 'TagString') == 'ID_MnFile', 'Item("&File") of the group')
check(by_name != file_menu, 'the group\'s File menu is the menu bar\'s object')
check(get(by_name, 'PopupMenu', 'Parent') == menus, 'the group menu\'s parent')
check(call(menus, 'PopupMenus', 'Item', dbus.Int32(0)) == by_name, 'the group\'s first menu is not File')
refused(lambda: call(menus, 'PopupMenus', 'Item', 'File'), FAILED, 'Item by a name without its "&"')
refused(lambda: call(menus, 'PopupMenus', 'Item', '&file'), FAILED, 'Item by a name in another case')
refused(lambda: call(menus, 'PopupMenus', 'Item', dbus.Int32(-1)), FAILED, 'Item(-1) taken as the name "-1"')

toolbars = get(main, 'MenuGroup', 'Toolbars')
standard = call(toolbars, 'Toolbars', 'Item', 'Standard')
check(get(toolbars, 'Toolbars', 'Count') == 5, 'the group has %s tool bars' % get(toolbars, 'Toolbars', 'Count'))
check(get(standard, 'Toolbar', 'TagString') == 'ID_TbStandard', 'the Standard tool bar\'s TagString')
check(get(standard, 'Toolbar', 'Parent') == toolbars, 'the tool bar\'s parent')
button = call(standard, 'Toolbar', 'Item', dbus.Int32(0))
check(get(button, 'ToolbarItem', 'Name') == 'New' and get(button, 'ToolbarItem', 'Index') == 0, 'the first button')
check(get(button, 'ToolbarItem', 'Parent') == standard and get(button, 'ToolbarItem', 'Flyout') == standard,
      'the button\'s parent or flyout')
small, large = call(button, 'ToolbarItem', 'GetBitmaps')
check(small.endswith('new.png') and large.endswith('new.png'), 'the button\'s icons: %s %s' % (small, large))
check(call(standard, 'Toolbar', 'Item', dbus.Int32(get(standard, 'Toolbar', 'Count'))) == '/',
      'a button past the end is an object')
check(call(toolbars, 'Toolbars', 'List') == [standard], 'List of the tool bars handed out')

# Docking, floating, a tool bar's place and size, large buttons and attaching a tool bar to a
# flyout are not offered: each answers NotSupported, whatever its arguments, and changes nothing.
NOT_SUPPORTED = 'org.freedesktop.DBus.Error.NotSupported'
shown = get(standard, 'Toolbar', 'Visible')
buttons = get(standard, 'Toolbar', 'Count')
for prop in ('DockStatus', 'LargeButtons', 'left', 'top', 'Width', 'Height', 'FloatingRows', 'HelpString'):
    refused(lambda: get(standard, 'Toolbar', prop), NOT_SUPPORTED, 'the tool bar\'s %s read' % prop)
for prop, value in (('left', dbus.Int32(10)), ('top', dbus.Int32(10)), ('FloatingRows', dbus.Int32(2)),
                    ('HelpString', 'help')):
    refused(lambda: put(standard, 'Toolbar', prop, value), NOT_SUPPORTED, 'the tool bar\'s %s written' % prop)
refused(lambda: get(toolbars, 'Toolbars', 'LargeButtons'), NOT_SUPPORTED, 'the tool bars\' LargeButtons')
refused(lambda: call(standard, 'Toolbar', 'Dock', dbus.Int32(1)), NOT_SUPPORTED, 'Dock')
refused(lambda: call(standard, 'Toolbar', 'Float', dbus.Int32(10), dbus.Int32(10), dbus.Int32(1)), NOT_SUPPORTED,
        'Float')
refused(lambda: call(button, 'ToolbarItem', 'AttachToolbarToFlyout', 'ACAD', 'Draw'), NOT_SUPPORTED,
        'AttachToolbarToFlyout')
check(get(standard, 'Toolbar', 'Visible') == shown and get(standard, 'Toolbar', 'Count') == buttons and
      get(button, 'ToolbarItem', 'Index') == 0, 'a member that is not offered changed the tool bar')

# A macro written with trailing blanks is kept without them, and the tool-bar button that runs the
# same definition shows it.
put(new, 'PopupMenuItem', 'Macro', '^C^C_NEW   ')
check(get(new, 'PopupMenuItem', 'Macro') == '^C^C_NEW', 'the macro kept its trailing blanks')
put(new, 'PopupMenuItem', 'HelpString', 'A new drawing')
check(get(button, 'ToolbarItem', 'HelpString') == 'A new drawing', 'the button does not share the definition')
put(new, 'PopupMenuItem', 'Label', '&New drawing')
check(get(new, 'PopupMenuItem', 'Label') == '&New drawing', 'Label written')

# The caption is evaluated in the active drawing: with none open it fails; with one it drops the
# label's mark.
docs = bus.get_object(NAME, app_props.Get(APP, 'Documents'))
docs.Close(dbus_interface='org.vexil.Vexil.Documents', timeout=120)
refused(lambda: get(new, 'PopupMenuItem', 'Caption'), FAILED, 'Caption with no drawing open')
check(get(bar, 'MenuBar', 'Count') == count, 'the menu bar\'s Count changed with no drawing open')
doc = bus.get_object(NAME, docs.Add({}, dbus_interface='org.vexil.Vexil.Documents', timeout=120))
put(new, 'PopupMenuItem', 'Label', '~&New')
check(get(new, 'PopupMenuItem', 'Caption') == '&New', 'Caption of "~&New": %s' % get(new, 'PopupMenuItem', 'Caption'))

# Greyed and checked are the label's leading marks, as the menu shows them: "~" greys, else "!."
# checks; an entry is never both, and a separator neither.
def state(entry):
    return (get(entry, 'PopupMenuItem', 'Label'), bool(get(entry, 'PopupMenuItem', 'Enable')),
            bool(get(entry, 'PopupMenuItem', 'Check')))


check(state(new) == ('~&New', False, False), 'a "~" label reads %s %s %s' % state(new))
refused(lambda: put(new, 'PopupMenuItem', 'Check', True), FAILED, 'Check of a greyed entry')
for prop, value, after in (('Enable', True, ('&New', True, False)), ('Enable', True, ('&New', True, False)),
                           ('Check', True, ('!.&New', True, True)), ('Check', True, ('!.&New', True, True)),
                           ('Check', False, ('&New', True, False)), ('Enable', False, ('~&New', False, False)),
                           ('Enable', True, ('&New', True, False))):
    put(new, 'PopupMenuItem', prop, value)
    check(state(new) == after, '%s set to %s: %s, not %s' % (prop, value, state(new), after))
put(new, 'PopupMenuItem', 'Check', True)
refused(lambda: put(new, 'PopupMenuItem', 'Enable', False), FAILED, 'a checked entry greyed')
check(state(new) == ('!.&New', True, True), 'a refused Enable changed the label: %s' % (state(new),))
check(state(separator) == ('', True, False), 'a separator reads %s %s %s' % state(separator))
refused(lambda: put(separator, 'PopupMenuItem', 'Enable', False), FAILED, 'a separator greyed')
check(get(separator, 'PopupMenuItem', 'Type') == 1, 'a greyed separator is no separator')
# A mark the label's DIESEL decides is read as the menu shows it and is not overwritten.
put(new, 'PopupMenuItem', 'Label', '$(if,$(getvar,tilemode),!.)&Model')
check(state(new)[1:] == (True, True), 'the DIESEL label reads %s %s %s' % state(new))
refused(lambda: put(new, 'PopupMenuItem', 'Check', False), FAILED, 'Check off a DIESEL check mark')
check(get(new, 'PopupMenuItem', 'Label') == '$(if,$(getvar,tilemode),!.)&Model', 'a refused Check changed the label')
put(new, 'PopupMenuItem', 'Label', '&New')

# A partial group's menus, then the group unloaded by the user: its objects say so.
extra = os.path.join(folder, 'extra.xml')
with open(extra, 'w') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<ui><group name="ZZEXTRA" id="ZZEXTRA"><menus>'
            '<menu UID="ZZ_Mn" name="Extra" definition_ref="" type="1"><menu UID="ZZ_Mn_1" name="One" '
            'definition_ref=""/></menu></menus><toolbars/></group></ui>\n')
groups.Load(extra, {}, dbus_interface='org.vexil.Vexil.MenuGroups')
loaded = [p for p in (groups.Item(dbus.Int32(i), dbus_interface='org.vexil.Vexil.MenuGroups')
                      for i in range(group_count + 1)) if get(p, 'MenuGroup', 'Name') == 'ZZEXTRA']
check(len(loaded) == 1, 'the partial group did not load')
if loaded:
    extra_menus = get(loaded[0], 'MenuGroup', 'Menus')
    extra_menu = call(extra_menus, 'PopupMenus', 'Item', 'Extra')
    check(get(extra_menu, 'PopupMenu', 'Count') == 1, 'the partial group\'s menu has no entry')
    check(not get(extra_menu, 'PopupMenu', 'OnMenuBar'), 'a loaded group\'s menu is on the menu bar')
    one = call(extra_menu, 'PopupMenu', 'Item', dbus.Int32(0))
    doc.SendCommand('_MENUUNLOAD ZZEXTRA\n', dbus_interface='org.vexil.Vexil.Document', timeout=60)
    refused(lambda: get(extra_menus, 'PopupMenus', 'Count'), FAILED, 'Count of an unloaded group\'s menus')
    refused(lambda: get(extra_menu, 'PopupMenu', 'Name'), FAILED, 'Name of an unloaded group\'s menu')
    refused(lambda: get(one, 'PopupMenuItem', 'Label'), FAILED, 'Label of an unloaded group\'s entry')
    refused(lambda: put(one, 'PopupMenuItem', 'Label', 'x'), FAILED, 'Label written to an unloaded entry')

quit_and_report(app, program)
