#!/usr/bin/python3
"""A drawing closed by a client while a command of it waits at a prompt: the command it sent ends
(its SendCommand answers), the drawing goes, and the program serves on and ends with 0 (it once
crashed, the ended command marking the closed drawing changed). Usage: close_at_prompt.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import dbus
from vexil_on_bus import APP, DOC, DOCS, NAME, PROPS, check, pump, quit_and_report, start_client, wait_until

vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
docs_props = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), PROPS)

for changed in (True, False):
    path = docs.Add({}, timeout=120)
    doc = dbus.Interface(bus.get_object(NAME, path), DOC)
    doc.Activate()
    open_before = docs_props.Get(DOCS, 'Count')
    # LINE drew its first segment (or nothing) and waits for the next point.
    answer = []
    doc.SendCommand('_LINE 0,0 10,10 ' if changed else '_LINE 0,0 ', timeout=300,
                    reply_handler=lambda: answer.append('answered'),
                    error_handler=lambda error: answer.append(error))
    pump(1.0)
    check(not answer, 'SendCommand answered while LINE waits: %s' % answer)
    doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=60)
    check(wait_until(lambda: answer, 30), 'the SendCommand of the closed drawing never answered')
    check(program.poll() is None, 'the program ended when a drawing closed under its waiting command (%s)' % changed)
    if program.poll() is not None:
        break
    check(docs_props.Get(DOCS, 'Count') == open_before - 1,
          '%s drawings are open after closing one of %s' % (docs_props.Get(DOCS, 'Count'), open_before))

# The program still draws in a drawing made afterwards.
if program.poll() is None:
    path = docs.Add({}, timeout=120)
    doc = dbus.Interface(bus.get_object(NAME, path), DOC)
    doc.SendCommand('_CIRCLE 5,5 1\n', timeout=120)
    check(doc.GetVariable('CMDACTIVE') == 0, 'a command still runs after CIRCLE')
    check(not dbus.Interface(bus.get_object(NAME, path), PROPS).Get(DOC, 'Saved'), 'the CIRCLE left the drawing unchanged')
    doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=60)
quit_and_report(app, program)
