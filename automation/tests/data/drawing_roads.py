#!/usr/bin/python3
"""Every drawing hands out its objects however it was opened: named on the command line, by the
OPEN command, made by NEW from a template, and handed over by a second start of the program. For
each, the active document's ModelSpace counts the drawing's lines and a selection set of all of
them lists them as objects.
Usage: drawing_roads.py <vexil> <folder>. Exits 0 when everything held, else prints what did not
and exits 1."""
import os
import subprocess
import sys

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, NAME, application, call, check, get, problems, quit_and_report, report_problems,
                          start_vexil, wait_until)

vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()


def make(name, lines):
    path = os.path.join(folder, name)
    doc = ezdxf.new('R2010')
    for i in range(lines):
        doc.modelspace().add_line((0, i), (10, i))
    doc.saveas(path)
    return path


def objects_answer(road, app_props, lines):
    """The active drawing's model space and a selection set of everything answer with its lines."""
    try:
        doc = app_props.Get(APP, 'ActiveDocument')
        model = get(doc, 'Document', 'ModelSpace')
        count = get(model, 'Block', 'Count')
        check(count == lines, '%s: ModelSpace counts %s, not %s' % (road, count, lines))
        check(str(get(call(model, 'Block', 'Item', dbus.Int32(0)), 'Object', 'ObjectName')) == 'LINE',
              '%s: the first object of model space is no line' % road)
        selection = call(get(doc, 'Document', 'SelectionSets'), 'SelectionSets', 'Add', 'everything')
        call(selection, 'SelectionSet', 'Select', dbus.Int32(5), {})
        listed = call(selection, 'SelectionSet', 'List')
        check(len(listed) == lines, '%s: the selection set lists %s objects, not %s' % (road, len(listed), lines))
    except dbus.DBusException as error:
        problems.append('%s: %s' % (road, error))


def run(road, arguments, lines, then=None):
    program = start_vexil(vexil, bus, arguments)
    app, app_props = application(bus)
    if then:
        then(app, app_props)
    objects_answer(road, app_props, lines)
    quit_and_report(app, program, report=False)


# Named on the command line (read while the program starts).
run('named at start-up', ['-nologo', make('named.dxf', 3)], 3)


# Opened by the OPEN command with the file dialog off.
def open_command(app, app_props):
    path = make('opened.dxf', 2)
    doc = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'ActiveDocument')), DOC)
    doc.SetVariable('FILEDIA', dbus.Int16(0))
    doc.SendCommand('_OPEN\n%s\n' % path, timeout=120)
    check(wait_until(lambda: str(get(app_props.Get(APP, 'ActiveDocument'), 'Document', 'Name')) == 'opened.dxf'),
          'OPEN did not make opened.dxf active')


run('OPEN', ['-nologo'], 2, open_command)


# Made by NEW from a template.
def new_from_template(app, app_props):
    template = make('template.dxf', 4)
    first = app_props.Get(APP, 'ActiveDocument')
    doc = dbus.Interface(bus.get_object(NAME, first), DOC)
    doc.SetVariable('FILEDIA', dbus.Int16(0))
    doc.SendCommand('_NEW\n%s\n' % template, timeout=120)
    check(wait_until(lambda: app_props.Get(APP, 'ActiveDocument') != first), 'NEW made no drawing')


run('NEW from a template', ['-nologo'], 4, new_from_template)


# Handed over by a second start naming a drawing.
def handed_over(app, app_props):
    path = make('handed.dxf', 5)
    second = subprocess.Popen([vexil, '-nologo', path])
    check(wait_until(lambda: str(get(app_props.Get(APP, 'ActiveDocument'), 'Document', 'Name')) == 'handed.dxf', 90),
          'the second start did not hand handed.dxf over')
    try:
        second.wait(60)
    except subprocess.TimeoutExpired:
        second.kill()
        problems.append('the second start did not end')


run('handed over by a second start', ['-nologo'], 5, handed_over)
report_problems()
