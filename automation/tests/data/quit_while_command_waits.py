#!/usr/bin/python3
"""A SendCommand whose command still waits at a prompt when the program quits gets an answer (the
client once saw only the connection drop): the quit cancels the command first and answers the
call with an error saying the program is ending. Usage: quit_while_command_waits.py <vexil> <folder>. Exits 0 when everything held, else
prints what did not and exits 1."""
import dbus
from vexil_on_bus import APP, DOC, DOCS, check, pump, quit_and_report, start_client, wait_until, NAME

vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc = dbus.Interface(bus.get_object(NAME, docs.Add({}, timeout=120)), DOC)
answers = []
doc.SendCommand('_LINE 0,0 ', timeout=300, reply_handler=lambda: answers.append('answered'),
                error_handler=lambda error: answers.append(error))
pump(1.0)
check(not answers, 'SendCommand answered while its LINE waits: %s' % answers)
check(int(doc.GetVariable('CMDACTIVE', timeout=60)) != 0, 'LINE does not wait at its prompt')
quit_and_report(app, program, report=False)
check(wait_until(lambda: answers, 10), 'the waiting SendCommand got no answer when the program quit')
if answers:
    error = answers[0]
    if isinstance(error, dbus.DBusException):
        check(error.get_dbus_name() == 'org.vexil.Vexil.Error.Failed', 'answered with %s' % error.get_dbus_name())
        check('ending' in error.get_dbus_message(), 'answered: %s' % error.get_dbus_message())
from vexil_on_bus import report_problems
report_problems()
