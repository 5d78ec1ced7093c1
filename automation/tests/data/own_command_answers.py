#!/usr/bin/python3
"""Two calls to one drawing: the first sends LINE, which waits at its prompt; the second sends
the LINE's points, its end and CIRCLE. The first call is answered when its LINE ends, while the
CIRCLE that the second sent still waits; the CIRCLE then ends when it is answered. Usage:
own_command_answers.py <vexil> <folder>. Exits 0 when everything held, else prints what did not
and exits 1."""
import dbus
from vexil_on_bus import APP, DOC, DOCS, NAME, PROPS, check, pump, quit_and_report, start_client, wait_until

vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, path), DOC)


def waiting_in(name):
    return name in str(doc.GetVariable('CMDNAMES', timeout=30)).upper()


first = []
doc.SendCommand('_LINE\n', timeout=300, reply_handler=lambda: first.append('answered'),
                error_handler=lambda e: first.append(e))
check(wait_until(lambda: waiting_in('LINE'), 20), 'LINE does not wait at its prompt')
second = []
doc.SendCommand('0,0\n10,0\n\n_CIRCLE\n', timeout=300, reply_handler=lambda: second.append('answered'),
                error_handler=lambda e: second.append(e))
check(wait_until(lambda: waiting_in('CIRCLE'), 20), 'CIRCLE does not wait at its prompt')
check(wait_until(lambda: first, 10), 'the call that started LINE was not answered when LINE ended')
check(first == ['answered'], 'the call that started LINE was answered %s' % first)
check(wait_until(lambda: second, 10), 'the call whose input answered LINE was not answered: %s' % second)
third = doc.SendCommand('5,5 3\n', timeout=120)
check(wait_until(lambda: not waiting_in('CIRCLE'), 20), 'CIRCLE did not end')
model = bus.get_object(NAME, bus.get_object(NAME, path).Get('org.vexil.Vexil.Document', 'ModelSpace', dbus_interface=PROPS))
names = [str(bus.get_object(NAME, p).Get('org.vexil.Vexil.Object', 'ObjectName', dbus_interface=PROPS))
         for p in model.List(dbus_interface='org.vexil.Vexil.Block')]
check(names == ['LINE', 'CIRCLE'], 'the drawing holds %s' % names)
doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
quit_and_report(app, program)
