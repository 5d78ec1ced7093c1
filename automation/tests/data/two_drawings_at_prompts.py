#!/usr/bin/python3
"""Two clients, each with a command waiting at a prompt in a drawing of its own: each SendCommand
answers when its own command ends, in whichever order the prompts are answered; one drawing's
waiting command never holds back the other's answer (the calls once returned in the reverse
order they were made, the later one's command ending first). Usage: two_drawings_at_prompts.py
<vexil> <folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import dbus
from vexil_on_bus import APP, DOC, DOCS, NAME, PROPS, check, pump, quit_and_report, start_client, wait_until

vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
# The second client: a connection of its own to the same bus.
other = dbus.bus.BusConnection(dbus.bus.BUS_SESSION)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)


def drawing(connection):
    path = docs.Add({}, timeout=120)
    return path, dbus.Interface(connection.get_object(NAME, path), DOC)


def send(doc, text, answers, name):
    doc.SendCommand(text, timeout=300, reply_handler=lambda: answers.append(name),
                    error_handler=lambda error: answers.append('%s: %s' % (name, error)))


def active(doc):
    return int(doc.GetVariable('CMDACTIVE', timeout=60))


for first_answered in ('A', 'B'):
    path_a, a = drawing(bus)
    path_b, b = drawing(other)
    answers = []
    send(a, '_LINE 0,0 ', answers, 'A')
    pump(1.0)
    check(not answers, 'SendCommand on A answered while its LINE waits: %s' % answers)
    send(b, '_LINE 5,5 ', answers, 'B')
    pump(1.0)
    check(not answers, 'a SendCommand answered while both LINEs wait: %s' % answers)
    check(active(a) != 0 and active(b) != 0, 'a LINE does not wait at its prompt')
    order = [first_answered, 'B' if first_answered == 'A' else 'A']
    docs_of = {'A': a, 'B': b}
    for i, name in enumerate(order):
        # The answer to the prompt (the next point, then an empty answer ending LINE) is chained
        # behind it: that call answers at once, the call that started LINE once LINE has ended.
        docs_of[name].SendCommand('10,10\n\n', timeout=120)
        check(wait_until(lambda: name in answers, 30),
              'the SendCommand that started LINE on %s never answered once LINE ended (%s first)'
              % (name, first_answered))
        check(active(docs_of[name]) == 0, 'LINE on %s still runs after its prompt was answered' % name)
        if i == 0:
            pump(0.5)
            check(answers == [name], 'answering %s also answered: %s' % (name, answers))
            check(active(docs_of[order[1]]) != 0, 'LINE on %s ended with the other one' % order[1])
    check(answers == order, 'the calls answered as %s, not as %s' % (answers, order))
    for doc in (a, b):
        doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=60)

# A call on a drawing closed while its command waits still answers.
path_a, a = drawing(other)
answers = []
send(a, '_CIRCLE 0,0 ', answers, 'A')
pump(0.5)
a.Close({'SaveChanges': dbus.Boolean(False)}, timeout=60)
check(wait_until(lambda: answers, 30), 'the SendCommand of the closed drawing never answered')
check(program.poll() is None, 'the program ended')
quit_and_report(app, program)
