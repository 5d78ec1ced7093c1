#!/usr/bin/python3
"""Menus and tool bars changed through the bus, as the user then sees and uses them: a menu added
to the main group, filled, put on the menu bar and chosen with the keyboard in the real window
(its macro runs); entries and buttons placed by index, taken out, and refused where the index or
the object is wrong; a tool bar added, filled, shown and hidden (the window changes), a button's
icons replaced; and a shipped menu taken off the menu bar by name.
Usage: menu_changes.py <vexil> <folder>. Exits 0 when everything held, else prints what did not and
exits 1."""
import os
import subprocess
import sys
import time

import dbus
from vexil_on_bus import (APP, FAILED, INVALID_ARGS, NAME, TYPE_MISMATCH, call, check, get, main_group, put,
                          quit_and_report, refused, start_client, wait_until)

vexil, folder, bus, program, app, app_props = start_client()
doc = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'ActiveDocument')),
                     'org.vexil.Vexil.Document')


def main_window():
    """The X window of the main window: the largest visible window of the program."""
    ids = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(program.pid)],
                         capture_output=True, text=True).stdout.split()
    best, area = None, -1
    for wid in ids:
        shape = dict(line.split('=', 1) for line in subprocess.run(
            ['xdotool', 'getwindowgeometry', '--shell', wid], capture_output=True, text=True).stdout.split())
        if int(shape['WIDTH']) * int(shape['HEIGHT']) > area:
            best, area = wid, int(shape['WIDTH']) * int(shape['HEIGHT'])
    return best


def screenshot(name):
    path = os.path.join(folder, name)
    subprocess.run(['import', '-window', 'root', path], check=True)
    return path


def differing_pixels(a, b):
    """The number of pixels that differ between two pictures (ImageMagick's compare)."""
    result = subprocess.run(['compare', '-metric', 'AE', a, b, 'null:'], capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


bar = app_props.Get(APP, 'MenuBar')
bar_count = get(bar, 'MenuBar', 'Count')
menus = get(main_group(bus, app_props), 'MenuGroup', 'Menus')
menu_count = get(menus, 'PopupMenus', 'Count')

# A new menu: at the end of the group, on no menu bar, with an identifier.
zed = call(menus, 'PopupMenus', 'Add', '&Zed')
check(get(menus, 'PopupMenus', 'Count') == menu_count + 1, 'Add did not grow the group\'s menus')
check(get(bar, 'MenuBar', 'Count') == bar_count, 'Add changed the menu bar')
check(not get(zed, 'PopupMenu', 'OnMenuBar') and get(zed, 'PopupMenu', 'TagString') != '', 'the new menu')
check(call(menus, 'PopupMenus', 'Item', '&Zed') == zed, 'Item by the new menu\'s name')
check(get(zed, 'PopupMenu', 'Parent') == menus and get(menus, 'PopupMenus', 'Parent') == main_group(bus, app_props),
      'the parents of a new menu and of its collection')
# Names are matched exactly ("&" and case count); a text that reads as a number is a place;
# menus of one name stand side by side and the first answers; a nameless menu gets no identifier.
refused(lambda: call(menus, 'PopupMenus', 'Item', 'Zed'), FAILED, 'Item by the name without its "&"')
refused(lambda: call(menus, 'PopupMenus', 'Item', '&zed'), FAILED, 'Item by the name in another case')
zero = call(menus, 'PopupMenus', 'Add', '0')
check(call(menus, 'PopupMenus', 'Item', '0') == call(menus, 'PopupMenus', 'Item', dbus.Int32(0)) != zero,
      'Item "0" is not the first menu')
twin = call(menus, 'PopupMenus', 'Add', '&Zed')
check(twin != zed and call(menus, 'PopupMenus', 'Item', '&Zed') == zed, 'the second "&Zed" answers for the name')
check(get(call(menus, 'PopupMenus', 'Add', ''), 'PopupMenu', 'TagString') == '', 'a nameless menu has an identifier')

# Entries by index: at the index, position 0 included, or last when the index is past the end.
last = call(zed, 'PopupMenu', 'AddMenuItem', dbus.Int32(0), '&Last', '')
first = call(zed, 'PopupMenu', 'AddMenuItem', dbus.Int32(0), '&Precision', '^C^C_SETVAR LUPREC 6;')
gap = call(zed, 'PopupMenu', 'AddSeparator', dbus.Int32(1))
sub = call(zed, 'PopupMenu', 'AddSubMenu', dbus.Int32(99), 'More')
check([get(e, 'PopupMenuItem', 'Index') for e in (first, gap, last)] == [0, 1, 2], 'the entries\' places')
check(get(first, 'PopupMenuItem', 'Macro') == '^C^C_SETVAR LUPREC 6;', 'the new entry\'s macro')
check(get(gap, 'PopupMenuItem', 'Label') == '' and get(gap, 'PopupMenuItem', 'TagString') == '', 'the separator')
check([get(e, 'PopupMenuItem', 'Type') for e in (first, gap)] == [0, 1], 'the kinds of an entry and a separator')
check(get(sub, 'PopupMenu', 'Name') == 'More' and get(sub, 'PopupMenu', 'Count') == 0, 'the sub-menu')
check(get(sub, 'PopupMenu', 'Parent') == zed, 'the sub-menu\'s parent')
check(get(zed, 'PopupMenu', 'Count') == 4, 'the menu has %s entries' % get(zed, 'PopupMenu', 'Count'))
# On the bus an entry has one object: Item answers the one AddMenuItem gave, at every call.
check(call(zed, 'PopupMenu', 'Item', dbus.Int32(0)) == first == call(zed, 'PopupMenu', 'Item', dbus.Int32(0)),
      'Item of the entry AddMenuItem made')
refused(lambda: call(zed, 'PopupMenu', 'AddMenuItem', 'x', 'X', ''), TYPE_MISMATCH, 'AddMenuItem with the index "x"')
check(get(zed, 'PopupMenu', 'Count') == 4, 'a refused AddMenuItem added an entry')

# Taken out, an entry still reads but belongs to no menu.
call(last, 'PopupMenuItem', 'Delete')
check(get(zed, 'PopupMenu', 'Count') == 3 and get(last, 'PopupMenuItem', 'Label') == '&Last', 'Delete')
refused(lambda: get(last, 'PopupMenuItem', 'Index'), FAILED, 'Index of a deleted entry')
refused(lambda: call(last, 'PopupMenuItem', 'Delete'), FAILED, 'Delete of a deleted entry')

# On the menu bar after File, at place 1; already there it stays; chosen with the keyboard in
# the window.
call(zed, 'PopupMenu', 'InsertInMenuBar', dbus.Int32(1))
call(zed, 'PopupMenu', 'InsertInMenuBar', dbus.Int32(3))
check(get(bar, 'MenuBar', 'Count') == bar_count + 1, 'InsertInMenuBar: %s menus' % get(bar, 'MenuBar', 'Count'))
check(get(call(bar, 'MenuBar', 'Item', dbus.Int32(1)), 'PopupMenu', 'Name') == '&Zed', 'Zed is not second')
check(bool(get(zed, 'PopupMenu', 'OnMenuBar')), 'OnMenuBar of Zed')
window = main_window()
subprocess.run(['xdotool', 'windowfocus', '--sync', window])
subprocess.run(['xdotool', 'key', 'alt+z'])
time.sleep(0.5)
subprocess.run(['xdotool', 'key', 'Return'])
check(wait_until(lambda: doc.GetVariable('LUPREC') == 6), 'the entry chosen in the window did not run its macro: '
      'LUPREC is %s' % doc.GetVariable('LUPREC'))

# Off the menu bar, back on at the end and, by name, at the first place, off by name; nothing
# found changes nothing.
call(zed, 'PopupMenu', 'RemoveFromMenuBar')
check(get(bar, 'MenuBar', 'Count') == bar_count and not get(zed, 'PopupMenu', 'OnMenuBar'), 'RemoveFromMenuBar')
call(zed, 'PopupMenu', 'InsertInMenuBar', dbus.Int32(bar_count + 5))
check(get(call(bar, 'MenuBar', 'Item', dbus.Int32(bar_count)), 'PopupMenu', 'Name') == '&Zed', 'Zed is not last')
call(zed, 'PopupMenu', 'RemoveFromMenuBar')
call(menus, 'PopupMenus', 'InsertMenuInMenuBar', '&Zed', dbus.Int32(0))
check(get(call(bar, 'MenuBar', 'Item', dbus.Int32(0)), 'PopupMenu', 'Name') == '&Zed', 'Zed is not first')
call(menus, 'PopupMenus', 'InsertMenuInMenuBar', 'No such menu', dbus.Int32(0))
call(menus, 'PopupMenus', 'RemoveMenuFromMenuBar', dbus.Int32(99))
check(get(bar, 'MenuBar', 'Count') == bar_count + 1, 'a name or place that is not there changed the menu bar')
call(menus, 'PopupMenus', 'RemoveMenuFromMenuBar', '&Zed')
check(get(bar, 'MenuBar', 'Count') == bar_count, 'RemoveMenuFromMenuBar by name')

# A tool bar: added hidden, filled by index, shown in the window and hidden again.
toolbars = get(main_group(bus, app_props), 'MenuGroup', 'Toolbars')
toolbar_count = get(toolbars, 'Toolbars', 'Count')
tools = call(toolbars, 'Toolbars', 'Add', 'Client tools')
check(get(toolbars, 'Toolbars', 'Count') == toolbar_count + 1 and not get(tools, 'Toolbar', 'Visible'),
      'the added tool bar')
check(call(toolbars, 'Toolbars', 'Item', 'Client tools') == tools, 'Item by the added name gave another object')
refused(lambda: call(toolbars, 'Toolbars', 'Item', 'CLIENT TOOLS'), FAILED, 'Item by the name in other letter case')
c = call(tools, 'Toolbar', 'AddToolbarButton', dbus.Int32(5), 'Circle', 'Draws circles', '^C^C_CIRCLE', {})
a = call(tools, 'Toolbar', 'AddToolbarButton', dbus.Int32(0), 'Line', 'Draws lines', '^C^C_LINE', {})
b = call(tools, 'Toolbar', 'AddSeparator', dbus.Int32(1))
check([get(x, 'ToolbarItem', 'Index') for x in (a, b, c)] == [0, 1, 2], 'the buttons\' places')
check([get(x, 'ToolbarItem', 'Type') for x in (a, b, c)] == [0, 1, 0], 'the kinds of a button and a separator')
check(get(a, 'ToolbarItem', 'Macro') == '^C^C_LINE' and get(a, 'ToolbarItem', 'HelpString') == 'Draws lines',
      'the new button\'s macro or help')
# A separator has no definition: its macro, help and icons read empty and writing them changes
# nothing.
put(b, 'ToolbarItem', 'Macro', '^C^C_ERASE')
put(b, 'ToolbarItem', 'HelpString', 'Erases')
call(b, 'ToolbarItem', 'SetBitmaps', 'small.png', 'large.png')
check(get(b, 'ToolbarItem', 'Macro') == '' and get(b, 'ToolbarItem', 'HelpString') == ''
      and list(call(b, 'ToolbarItem', 'GetBitmaps')) == ['', ''], 'a separator took a macro, help or icons')
check(call(tools, 'Toolbar', 'Item', dbus.Int32(3)) == '/', 'Item past the last button')
refused(lambda: call(tools, 'Toolbar', 'Item', 'first'), TYPE_MISMATCH, 'Item by a text that is no numeral')
refused(lambda: call(tools, 'Toolbar', 'AddToolbarButton', dbus.Int32(0), 'X', '', '', {'Nonsense': True}),
        INVALID_ARGS, 'an option the member does not take')
hidden = screenshot('1-hidden.png')
put(tools, 'Toolbar', 'Visible', True)
check(bool(get(tools, 'Toolbar', 'Visible')), 'Visible after showing')
check(wait_until(lambda: differing_pixels(hidden, screenshot('2-shown.png')) > 200), 'the shown tool bar is not seen')
call(a, 'ToolbarItem', 'SetBitmaps', 'small.png', 'large.png')
check(list(call(a, 'ToolbarItem', 'GetBitmaps')) == ['small.png', 'large.png'], 'the icons set')
call(b, 'ToolbarItem', 'Delete')
check(get(tools, 'Toolbar', 'Count') == 2 and get(c, 'ToolbarItem', 'Index') == 1, 'a button deleted')
refused(lambda: call(b, 'ToolbarItem', 'Delete'), FAILED, 'Delete of a deleted button')
put(tools, 'Toolbar', 'Visible', False)
check(wait_until(lambda: differing_pixels(hidden, screenshot('3-hidden-again.png')) < 50),
      'the hidden tool bar is still seen')
call(tools, 'Toolbar', 'Delete')
check(get(toolbars, 'Toolbars', 'Count') == toolbar_count, 'the tool bar deleted')
refused(lambda: call(toolbars, 'Toolbars', 'Item', 'Client tools'), FAILED, 'Item of a deleted tool bar')
check(get(tools, 'Toolbar', 'Name') == 'Client tools', 'a deleted tool bar does not read')

# A shipped menu taken off the menu bar by name.
call(menus, 'PopupMenus', 'RemoveMenuFromMenuBar', '&Help')
check(get(bar, 'MenuBar', 'Count') == bar_count - 1, 'Help taken off the menu bar')
# The drawing the menu's macro changed is closed unsaved, so that quitting asks nothing.
doc.Close({'SaveChanges': False}, timeout=120)
quit_and_report(app, program)
