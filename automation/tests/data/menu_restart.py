#!/usr/bin/python3
"""What a client changed in the menus and tool bars, after the program is started again: a menu and
a tool bar the client made (and put on the menu bar and showed) are gone and leave no place behind;
a shipped menu the client took off the menu bar stays off, as when the user takes it off, and comes
back when a client puts it on again.
Usage: menu_restart.py <vexil> <folder>. Exits 0 when everything held, else prints what did not and
exits 1."""
import sys

import dbus
from vexil_on_bus import APP, application, call, check, get, main_group, put, quit_and_report, start_vexil

vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()


def menu_bar(app_props):
    bar = app_props.Get(APP, 'MenuBar')
    return [get(call(bar, 'MenuBar', 'Item', dbus.Int32(i)), 'PopupMenu', 'Name')
            for i in range(get(bar, 'MenuBar', 'Count'))]


def toolbar_names(app_props):
    toolbars = get(main_group(bus, app_props), 'MenuGroup', 'Toolbars')
    return [get(call(toolbars, 'Toolbars', 'Item', dbus.Int32(i)), 'Toolbar', 'Name')
            for i in range(get(toolbars, 'Toolbars', 'Count'))]


program = start_vexil(vexil, bus)
app, app_props = application(bus)
shipped = menu_bar(app_props)
check('&Help' in shipped, 'no Help on the shipped menu bar: %s' % shipped)
menus = get(main_group(bus, app_props), 'MenuGroup', 'Menus')
zed = call(menus, 'PopupMenus', 'Add', '&Zed')
call(zed, 'PopupMenu', 'AddMenuItem', dbus.Int32(0), '&Precision', '^C^C_SETVAR LUPREC 6;')
call(zed, 'PopupMenu', 'InsertInMenuBar', dbus.Int32(0))
call(menus, 'PopupMenus', 'RemoveMenuFromMenuBar', '&Help')
tools = call(get(main_group(bus, app_props), 'MenuGroup', 'Toolbars'), 'Toolbars', 'Add', 'Client tools')
call(tools, 'Toolbar', 'AddToolbarButton', dbus.Int32(0), 'Line', 'Draws lines', '^C^C_LINE', {})
put(tools, 'Toolbar', 'Visible', True)
before = menu_bar(app_props)
check('&Zed' in before and '&Help' not in before, 'the menu bar before quitting: %s' % before)
quit_and_report(app, program, report=False)

program = start_vexil(vexil, bus)
app, app_props = application(bus)
after = menu_bar(app_props)
check(after == [m for m in shipped if m != '&Help'], 'the menu bar after a restart: %s (shipped %s)' % (after, shipped))
menus = get(main_group(bus, app_props), 'MenuGroup', 'Menus')
names = [get(call(menus, 'PopupMenus', 'Item', dbus.Int32(i)), 'PopupMenu', 'Name')
         for i in range(get(menus, 'PopupMenus', 'Count'))]
check('&Zed' not in names and '&Help' in names, 'the main group\'s menus after a restart: %s' % names)
check('Client tools' not in toolbar_names(app_props), 'the client\'s tool bar came back: %s' % toolbar_names(app_props))
# Put back by a client, Help is where it was for the next run too.
call(menus, 'PopupMenus', 'InsertMenuInMenuBar', '&Help', dbus.Int32(len(after)))
check(menu_bar(app_props) == shipped, 'Help put back: %s' % menu_bar(app_props))
quit_and_report(app, program, report=False)

program = start_vexil(vexil, bus)
app, app_props = application(bus)
check(menu_bar(app_props) == shipped, 'the menu bar of the third run: %s' % menu_bar(app_props))
quit_and_report(app, program)
