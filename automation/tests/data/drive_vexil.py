#!/usr/bin/python3
"""Drives a Vexil it starts on the session bus, as an outside program of the user would: makes a
drawing, draws with commands, sets and reads variables, saves, closes, reopens and quits, and
checks what it heard. Usage: drive_vexil.py <vexil> <folder>. Exits 0 when everything held, else
prints what did not and exits 1."""
import os
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from vexil_on_bus import (APP, DOC, DOCS, INVALID_ARGS, NAME, PROPS, check, problems, pump, quit_and_report, start_vexil,
                          wait_until)


DBusGMainLoop(set_as_default=True)
vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
program = start_vexil(vexil, bus)

heard = []
bus.add_signal_receiver(lambda *args, **kw: heard.append((kw['path'], kw['member'], [str(a) for a in args])),
                        bus_name=None, sender_keyword='sender', path_keyword='path', member_keyword='member',
                        dbus_interface=None)

app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
app = dbus.Interface(app_object, APP)
app_props = dbus.Interface(app_object, PROPS)
check(app_props.Get(APP, 'Version') != '', 'Version is empty')
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
# The program is on the bus once its start-up has made its first drawing: a drawing the client
# makes comes after it and stays the active one.
first = list(docs.List())
check(len(first) == 1 and app_props.Get(APP, 'ActiveDocument') == first[0],
      'on the bus before its first drawing: %s, active %s' % (first, app_props.Get(APP, 'ActiveDocument')))

doc_path = docs.Add({}, timeout=120)
doc_object = bus.get_object(NAME, doc_path)
doc = dbus.Interface(doc_object, DOC)
doc_props = dbus.Interface(doc_object, PROPS)
check(app_props.Get(APP, 'ActiveDocument') == doc_path, 'the new drawing is not the active document')
pump(1.0)
check(app_props.Get(APP, 'ActiveDocument') == doc_path, 'the new drawing did not stay the active document')

pump(0.5)
heard.clear()
doc.SendCommand('_LINE 0,0 100,0 100,50 \n', timeout=120)
doc.SendCommand('_CIRCLE 50,25 10\n', timeout=120)
pump(0.5)
for path in ('/org/vexil/Vexil/Application', doc_path):
    commands = [(member, args[0]) for (p, member, args) in heard if p == path and 'Command' in member]
    check(commands == [('BeginCommand', 'LINE'), ('EndCommand', 'LINE'), ('BeginCommand', 'CIRCLE'),
                       ('EndCommand', 'CIRCLE')], 'commands heard on %s: %s' % (path, commands))

# A second client's text during a prompt is taken by that prompt and its call returns at once.
first_done = []
doc.SendCommand('_LINE 0,50 ', timeout=120, reply_handler=lambda: first_done.append(True),
                error_handler=lambda e: first_done.append(e))
pump(1.0)
check(not first_done, 'the first SendCommand returned while its command waited at a prompt')
other = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
other_doc = dbus.Interface(other.get_object(NAME, doc_path), DOC)
started = time.time()
other_doc.SendCommand('0,100 \n', timeout=30)
check(time.time() - started < 10, 'the second SendCommand waited')
deadline = time.time() + 30
while not first_done and time.time() < deadline:
    pump(0.1)
check(first_done == [True], 'the first SendCommand did not end well: %s' % first_done)

doc.SetVariable('LUPREC', dbus.Int16(3))
doc.SetVariable('TEXTSIZE', dbus.String('4.5'))
doc.SetVariable('INSBASE', dbus.Array([1.0, 2.0, 0.0], signature='d'))
luprec = doc.GetVariable('LUPREC')
textsize = doc.GetVariable('TEXTSIZE')
insbase = doc.GetVariable('INSBASE')
check(isinstance(luprec, dbus.Int16) and luprec == 3, 'LUPREC read back as %r' % luprec)
check(isinstance(textsize, dbus.Double) and textsize == 4.5, 'TEXTSIZE read back as %r' % textsize)
check(isinstance(insbase, dbus.Array) and [float(x) for x in insbase] == [1.0, 2.0, 0.0],
      'INSBASE read back as %r' % insbase)
try:
    doc.SetVariable('DWGNAME', dbus.String('x.dxf'))
    check(False, 'a read-only variable was set')
except dbus.DBusException as error:
    check(error.get_dbus_name() == 'org.vexil.Vexil.Error.ReadOnly', 'read-only variable: %s' % error)
# A value of another kind than the variable's is refused and leaves the variable as it was.
for name, wrong in (('INSBASE', dbus.String('abc')), ('TEXTSIZE', dbus.Array([1.0, 2.0], signature='d')),
                    ('CLAYER', dbus.Array([1.0, 2.0, 3.0], signature='d'))):
    before = doc.GetVariable(name)
    try:
        doc.SetVariable(name, wrong)
        check(False, '%s took %r' % (name, wrong))
    except dbus.DBusException as error:
        check(error.get_dbus_name() in ('org.vexil.Vexil.Error.Failed', 'org.vexil.Vexil.Error.TypeMismatch'),
              '%s refused %r as %s' % (name, wrong, error))
    check(doc.GetVariable(name) == before, '%s became %r' % (name, doc.GetVariable(name)))

target = os.path.join(folder, 'driven.dxf')
heard.clear()
doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
pump(0.5)
saves = [(member, args[0]) for (p, member, args) in heard if p == doc_path and 'Save' in member]
check(saves == [('BeginSave', target), ('EndSave', target)], 'saves heard: %s' % saves)
# Security parameters that are no object are refused before anything is fired or written.
heard.clear()
refused_target = os.path.join(folder, 'refused.dxf')
try:
    doc.SaveAs(refused_target, {'vSecurityParams': dbus.String('secret')}, timeout=120)
    check(False, 'SaveAs took a text as security parameters')
except dbus.DBusException as error:
    check(error.get_dbus_name() == INVALID_ARGS, 'text security parameters: %s' % error)
pump(0.5)
check(not [m for (p, m, a) in heard if p == doc_path and 'Save' in m], 'a refused SaveAs was heard: %s' % heard)
check(not os.path.exists(refused_target), 'a refused SaveAs wrote the file')
# Without a type SaveAs writes the program's own format as the user's SAVEAS does: a DXF file by
# a ".dxf" name; a DWG name is refused before anything begins, no file is left and the drawing
# keeps its name.
heard.clear()
plain = os.path.join(folder, 'plain.dwg')
try:
    doc.SaveAs(plain, {}, timeout=120)
    check(False, 'SaveAs wrote a DWG file')
except dbus.DBusException as error:
    check(error.get_dbus_name() == 'org.vexil.Vexil.Error.Failed', 'SaveAs as DWG: %s' % error)
pump(0.5)
saves = [(member, args[0]) for (p, member, args) in heard if p == doc_path and 'Save' in member]
check(saves == [], 'a refused SaveAs was heard as %s' % saves)
check(not os.path.exists(plain), 'a failed SaveAs left a file')
check(doc_props.Get(DOC, 'FullName') == target, 'a failed SaveAs renamed the drawing to %s' % doc_props.Get(DOC, 'FullName'))
own_format = os.path.join(folder, 'own format.dxf')
heard.clear()
doc.SaveAs(own_format, {}, timeout=120)
check(os.path.exists(own_format), 'SaveAs without a type wrote nothing')
try:
    import ezdxf
    check(len(list(ezdxf.readfile(own_format).modelspace())) > 0, 'the drawing saved without a type is empty')
except Exception as error:  # noqa: BLE001 - any failure to read is the finding
    problems.append('the drawing saved without a type does not read: %s' % error)
doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
# The signals of both saves are on their way: every one of them is heard before the next step.
wait_until(lambda: ('EndSave', target) in [(m, a[0]) for (p, m, a) in heard if p == doc_path])
saves = [(member, args[0]) for (p, member, args) in heard if p == doc_path and 'Save' in member]
check(saves == [('BeginSave', own_format), ('EndSave', own_format), ('BeginSave', target), ('EndSave', target)],
      'the saves without a type and back were heard as %s' % saves)
# Save (and a save made by a command) tells the document's clients nothing.
heard.clear()
doc.Save(timeout=120)
doc.SendCommand('_QSAVE\n', timeout=120)
pump(0.5)
saves = [(member, args[0]) for (p, member, args) in heard if p == doc_path and 'Save' in member]
check(saves == [], 'Save and QSAVE were heard as: %s' % saves)
check(doc_props.Get(DOC, 'Name') == 'driven.dxf', 'Name is %s' % doc_props.Get(DOC, 'Name'))
check(doc_props.Get(DOC, 'Path') == os.path.abspath(folder), 'Path is %s' % doc_props.Get(DOC, 'Path'))
check(doc_props.Get(DOC, 'FullName') == os.path.join(folder, 'driven.dxf'), 'FullName is %s' % doc_props.Get(DOC, 'FullName'))
check(app_props.Get(APP, 'Path') == os.path.abspath(folder), 'the application\'s Path is %s' % app_props.Get(APP, 'Path'))
doc.Close({}, timeout=120)
try:
    doc_props.Get(DOC, 'FullName')
    check(False, 'a closed drawing still answers')
except dbus.DBusException as error:
    check(error.get_dbus_name() == 'org.freedesktop.DBus.Error.UnknownObject', 'closed drawing: %s' % error)

heard.clear()
reopened = docs.Open(target, {}, timeout=120)
pump(0.5)
opens = [(member, args[0]) for (p, member, args) in heard if p == '/org/vexil/Vexil/Application' and 'Open' in member]
check(opens == [('BeginOpen', target), ('EndOpen', target)], 'opens heard: %s' % opens)
reopened_doc = dbus.Interface(bus.get_object(NAME, reopened), DOC)
check(reopened_doc.GetVariable('LUPREC') == 3, 'LUPREC after reopening')
reopened_doc.Close({'SaveChanges': False}, timeout=120)

quit_and_report(app, program)
