#!/usr/bin/python3
"""The edges of a document on the bus that the clients rely on: every BeginCommand is closed by
EndCommand, CommandCancelled or CommandFailed, on the application and on the document; a command
text longer than the old 1,024-character buffer is passed whole, one over 256 KiB is refused; LISP evaluated in a drawing is heard on the application only; an
unknown variable's long name comes back short in the error;
ObjectSnapMode changes only its own bit of OSMODE; a read-only variable answers ReadOnly and keeps
its value; the drawings by position, and Open refusing a ReadOnly that is no boolean or a file it
cannot read; a drawing closed while a command of it waits at a prompt goes, and its command with it; an application object another client made reaches the drawings already open, goes with
that client and leaves the default
application's menus, preferences and documents as they were; with no drawing open the
application's Name, FullName and Path answer empty texts; a closed drawing's object answers
UnknownObject and tells nothing more.
Usage: document_edges.py <vexil> <folder>. Exits 0 when everything held, else prints what did not
and exits 1."""
import os
import sys

import dbus
import ezdxf
from vexil_on_bus import (APP, APP_PATH, DOC, DOCS, FAILED, INVALID_ARGS, NAME, PROPS, TYPE_MISMATCH, check, get,
                          pump, hear_commands, quit_and_report, refused, start_client, wait_until)

vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, path), DOC)
props = dbus.Interface(bus.get_object(NAME, path), PROPS)

heard = hear_commands(bus)
pump(0.5)

# A command cancelled at its prompt (Esc) and one that fails (an unknown variable) close their
# BeginCommand, and the next one runs as usual.
heard.clear()
doc.SendCommand('_LINE 0,0 \x1b', timeout=120)
try:
    doc.SendCommand('_SETVAR NOSUCHVARIABLE\n', timeout=120)
except dbus.DBusException as error:
    check(error.get_dbus_name() == FAILED, 'a failed command answered %s' % error)
doc.SendCommand('_CIRCLE 0,0 5\n', timeout=120)
pump(0.5)
for where in (APP_PATH, path):
    events = [(member, name) for (p, member, name) in heard if p == where]
    check(events == [('BeginCommand', 'LINE'), ('CommandCancelled', 'LINE'), ('BeginCommand', 'SETVAR'),
                     ('CommandFailed', 'SETVAR'), ('BeginCommand', 'CIRCLE'), ('EndCommand', 'CIRCLE')],
          'a cancelled and a failed command heard on %s: %s' % (where, events))
    opened = 0
    for (member, name) in events:
        opened += 1 if member == 'BeginCommand' else -1
        check(opened in (0, 1), 'commands heard unbalanced on %s: %s' % (where, events))

# LISP evaluated in the drawing is heard on the application, from its first line to its end; the
# document has no LISP signals.
lisp = []
for member in ('BeginLisp', 'EndLisp', 'LispCancelled'):
    bus.add_signal_receiver(lambda *args, **kw: lisp.append((kw['path'], kw['member'], [str(a) for a in args])),
                            signal_name=member, bus_name=NAME, path_keyword='path', member_keyword='member')
doc.SendCommand('(setq answer 42)\n', timeout=120)
pump(0.5)
check([(p, m) for (p, m, a) in lisp] == [(APP_PATH, 'BeginLisp'), (APP_PATH, 'EndLisp')]
      and lisp[0][2] and lisp[0][2][0].startswith('(setq answer 42)') and lisp[1][2] == [],
      'LISP evaluation heard: %s' % lisp)

# The whole text is run however long; too long a text is refused and runs nothing.
points = ' '.join('%d,0' % x for x in range(1, 400))
check(len(points) > 1024, 'the long text is short')
doc.SetVariable('USERI1', dbus.Int16(0))
doc.SendCommand('_LINE 0,0 %s \n_SETVAR USERI1 7\n' % points, timeout=300)
check(doc.GetVariable('USERI1') == 7, 'the end of a long command text did not run')
refused(lambda: doc.SendCommand('_SETVAR USERI1 9\n' + ' ' * (256 * 1024), timeout=60), INVALID_ARGS,
        'a command text over 256 KiB')
check(doc.GetVariable('USERI1') == 7, 'a refused command text ran')

# An unknown variable's name, however long, comes back short in the error.
try:
    doc.GetVariable('Q' * 100000, timeout=120)
    check(False, 'a variable of 100,000 letters was read')
except dbus.DBusException as error:
    check(error.get_dbus_name() == FAILED and len(error.get_dbus_message()) < 200,
          'an unknown long name answered %s with %d characters' % (error.get_dbus_name(), len(error.get_dbus_message())))

# ObjectSnapMode is the endpoint bit alone.
doc.SetVariable('OSMODE', dbus.Int16(4 + 32))
props.Set(DOC, 'ObjectSnapMode', True)
check(doc.GetVariable('OSMODE') == 37 and props.Get(DOC, 'ObjectSnapMode'), 'ObjectSnapMode on: %s'
      % doc.GetVariable('OSMODE'))
props.Set(DOC, 'ObjectSnapMode', False)
check(doc.GetVariable('OSMODE') == 36 and not props.Get(DOC, 'ObjectSnapMode'), 'ObjectSnapMode off: %s'
      % doc.GetVariable('OSMODE'))

# A text variable given a number takes the number's text (it was refused in the engine's words);
# a point is no text.
doc.SetVariable('USERS1', dbus.Int32(42))
check(doc.GetVariable('USERS1') == '42', 'USERS1 set to 42 reads %s' % doc.GetVariable('USERS1'))
refused(lambda: doc.SetVariable('USERS1', dbus.Array([1.0, 2.0], signature='d')), TYPE_MISMATCH, 'USERS1 set to a point')

# A read-only variable.
name = doc.GetVariable('DWGNAME')
refused(lambda: doc.SetVariable('DWGNAME', 'other.dxf'), 'org.vexil.Vexil.Error.ReadOnly', 'DWGNAME set')
check(doc.GetVariable('DWGNAME') == name, 'a read-only variable changed')

# The drawings by position: Item follows List, a text that reads as a number is that position,
# Count is past the end. Open refuses a ReadOnly that reads as no boolean and a file it cannot
# read, and opens nothing; a drawing opened read-only says so.
docs_props = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), PROPS)
listed = docs.List(timeout=120)
count = docs_props.Get(DOCS, 'Count')
check(count == len(listed) == 2, 'two drawings counted as %d, listed as %s' % (count, listed))
check([str(docs.Item(dbus.Int32(i), timeout=120)) for i in range(count)] == [str(p) for p in listed],
      'Item does not follow List')
check(str(docs.Item('1', timeout=120)) == str(listed[1]), 'the text "1" is not the second drawing')
refused(lambda: docs.Item(dbus.Int32(count), timeout=120), FAILED, 'Item(Count)')
refused(lambda: docs.Item('second', timeout=120), TYPE_MISMATCH, 'Item by a name')
ezdxf.new('R2010').saveas(os.path.join(folder, 'kept.dxf'))
refused(lambda: docs.Open(os.path.join(folder, 'kept.dxf'), {'ReadOnly': 'maybe'}, timeout=120), TYPE_MISMATCH,
        'ReadOnly "maybe"')
refused(lambda: docs.Open(os.path.join(folder, 'absent.dxf'), {}, timeout=120), FAILED, 'a file that is not there')
check(docs_props.Get(DOCS, 'Count') == count, 'a refused Open left %d drawings' % docs_props.Get(DOCS, 'Count'))
kept = docs.Open(os.path.join(folder, 'kept.dxf'), {'ReadOnly': dbus.Boolean(True)}, timeout=120)
kept_props = dbus.Interface(bus.get_object(NAME, kept), PROPS)
check(kept_props.Get(DOC, 'ReadOnly') and docs_props.Get(DOCS, 'Count') == count + 1,
      'the drawing opened read-only: ReadOnly %s' % kept_props.Get(DOC, 'ReadOnly'))
check(str(docs.Item(dbus.Int32(count), timeout=120)) == str(kept), 'the opened drawing is not last')
dbus.Interface(bus.get_object(NAME, kept), DOC).Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
check(docs_props.Get(DOCS, 'Count') == count, 'the read-only drawing did not close')
doc.Activate()

# An application object made by another client, with its sub-objects, goes with that client;
# the default application's sub-objects stay as they were, and the other client's are gone.
own = {member: app_props.Get(APP, member) for member in ('MenuBar', 'MenuGroups', 'Preferences', 'Documents')}
other = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
made = other.get_object(NAME, '/org/vexil/Vexil').CreateInstance('Application', dbus_interface='org.vexil.Vexil.Factory',
                                                                   timeout=120)
made_props = dbus.Interface(other.get_object(NAME, made), PROPS)
theirs = {member: made_props.Get(APP, member) for member in own}
check(all(theirs[m] != own[m] for m in own), 'the made application shares sub-objects: %s %s' % (theirs, own))
# Its documents are the drawings open when it was made: counted, listed, reached by position and
# active, each with an object of its own that works.
their_docs = dbus.Interface(other.get_object(NAME, theirs['Documents']), DOCS)
listed = their_docs.List(timeout=120)
count = dbus.Interface(other.get_object(NAME, theirs['Documents']), PROPS).Get(DOCS, 'Count')
check(len(listed) == count == 2 and str(their_docs.Item(dbus.Int32(1), timeout=120)) == str(listed[1]),
      'the made application\'s documents: %d counted, listed as %s' % (count, listed))
active = made_props.Get(APP, 'ActiveDocument')
check(str(active) in [str(p) for p in listed] and str(active) != str(path),
      'the made application\'s active drawing is %s of %s' % (active, listed))
if str(active) != '/':
    check(dbus.Interface(other.get_object(NAME, active), DOC).GetVariable('DWGNAME', timeout=120) ==
          doc.GetVariable('DWGNAME'), 'the made application\'s active drawing is another drawing')
other.close()
pump(1.0)
check({member: app_props.Get(APP, member) for member in own} == own, 'the default application\'s sub-objects changed')
check(get(own['MenuBar'], 'MenuBar', 'Count') > 0 and get(own['MenuGroups'], 'MenuGroups', 'Count') > 0,
      'the default application\'s menus no longer answer')
for member, gone in theirs.items():
    interface = 'org.vexil.Vexil.' + member
    refused(lambda: get(gone, member, 'Count') if member != 'Preferences' else
            bus.get_object(NAME, gone).Get('org.vexil.Vexil.Preferences', 'Files', dbus_interface=PROPS),
            'org.freedesktop.DBus.Error.UnknownObject', 'the other client\'s %s after it left' % member)

# A closed drawing's object is gone: its path answers UnknownObject, and it tells nothing of the
# commands run in the drawing left open.
second = docs.Add({}, timeout=120)
doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
refused(lambda: doc.GetVariable('LUPREC'), 'org.freedesktop.DBus.Error.UnknownObject', 'the closed drawing')
heard.clear()
dbus.Interface(bus.get_object(NAME, second), DOC).SendCommand('_CIRCLE 0,0 5\n', timeout=120)
pump(0.5)
check(all(p != path for (p, _, _) in heard), 'the closed drawing told of a command: %s' % heard)
told = [(member, name) for (p, member, name) in heard if p == second]
check(told == [('BeginCommand', 'CIRCLE'), ('EndCommand', 'CIRCLE')], 'the drawing left open told of its command as %s' % told)

# A drawing closed while a command of it waits at a prompt: the command is cancelled and its
# SendCommand answers, the drawing goes, and the program serves on.
third = docs.Add({}, timeout=120)
waiting = dbus.Interface(bus.get_object(NAME, third), DOC)
answer = []
waiting.SendCommand('_LINE 0,0 ', timeout=120, reply_handler=lambda: answer.append('answered'),
                    error_handler=lambda error: answer.append(error.get_dbus_name()))
pump(1.0)
check(not answer, 'the waiting command answered before its drawing was closed: %s' % answer)
waiting.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
wait_until(lambda: answer, 30)
check(len(answer) == 1, 'the command of the drawing closed at its prompt answered %s' % answer)
refused(lambda: waiting.GetVariable('LUPREC'), 'org.freedesktop.DBus.Error.UnknownObject',
        'the drawing closed at a prompt')
check(app_props.Get(APP, 'Version') != '', 'the program no longer answers after a drawing closed at a prompt')

# No drawing open: the application's names are empty texts.
docs.Close(timeout=120)
check(app_props.Get(APP, 'ActiveDocument') == '/', 'a drawing is active after closing them all')
for member in ('Name', 'FullName', 'Path'):
    value = app_props.Get(APP, member)
    check(isinstance(value, dbus.String) and value == '', '%s with no drawing open: %r' % (member, value))

# The main window's WindowState takes the window system's show commands: a hidden window counts
# as minimised and show command 5 shows it again in the state it had; a number that is no show
# command is refused.
before = app_props.Get(APP, 'WindowState')
for command, visible, state in ((0, False, 2), (5, True, before), (3, True, 3), (9, True, 1)):
    app_props.Set(APP, 'WindowState', dbus.Int32(command))
    pump(0.3)
    check(bool(app_props.Get(APP, 'Visible')) == visible and app_props.Get(APP, 'WindowState') == state,
          'show command %d left Visible %s, WindowState %s' % (command, app_props.Get(APP, 'Visible'),
                                                               app_props.Get(APP, 'WindowState')))
refused(lambda: app_props.Set(APP, 'WindowState', dbus.Int32(12)), INVALID_ARGS, 'show command 12')
quit_and_report(app, program)
