#!/usr/bin/python3
"""Quit while five drawings with unsaved changes each have a SendCommand waiting at a prompt:
each waiting call is answered first, with an error saying the program is ending; then the
unsaved drawings are asked about as QUIT asks (here on the command line, FILEDIA 0), and Quit
answers only once that is decided: when the user cancels (everything stays open and the program
serves on) as when every question is answered, and then the program ends.
Usage: quit_with_unsaved.py <vexil> <folder>. Exits 0 when everything held, else prints what
did not and exits 1."""
import dbus
from vexil_on_bus import (APP, DOC, DOCS, FAILED, NAME, check, check_ends, pump, report_problems, start_client,
                          wait_until)

DRAWINGS = 5

vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
drawings = [dbus.Interface(bus.get_object(NAME, docs.Add({}, timeout=120)), DOC) for _ in range(DRAWINGS)]
drawings[0].SetVariable('FILEDIA', dbus.Int16(0), timeout=60)


def send_waiting():
    """A LINE sent to each drawing and left waiting at its prompt: the answers its calls get."""
    answers = []
    for i, doc in enumerate(drawings):
        doc.SendCommand('_LINE\n', timeout=300, reply_handler=lambda i=i: answers.append((i, None)),
                        error_handler=lambda e, i=i: answers.append((i, e)))
    pump(1.0)
    check(not answers, 'SendCommand answered while its LINE waits: %s' % answers)
    return answers


def quit_async():
    answer = []
    app.Quit(timeout=300, reply_handler=lambda: answer.append(None), error_handler=lambda e: answer.append(e))
    return answer


def active():
    return dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'ActiveDocument')), DOC)


def asked():
    """Whether QUIT asks about a drawing at the active drawing's command line."""
    try:
        return 'QUIT' in str(active().GetVariable('CMDNAMES', timeout=30)).upper()
    except dbus.DBusException:
        return False


def check_ending(answers):
    check(wait_until(lambda: len(answers) == DRAWINGS, 20), 'the waiting SendCommands were not all answered: %s' % answers)
    for i, error in answers:
        check(isinstance(error, dbus.DBusException) and error.get_dbus_name() == FAILED
              and 'ending' in error.get_dbus_message(),
              'the SendCommand of drawing %d was answered %s' % (i, error and error.get_dbus_message()))


# Each drawing changed, so that quitting asks about it.
for doc in drawings:
    doc.SendCommand('_CIRCLE 0,0 5\n', timeout=120)

# First the user cancels: Quit returns and everything stays.
opened = len(docs.List())
answers = send_waiting()
quitting = quit_async()
check_ending(answers)
check(wait_until(asked, 20), 'QUIT did not ask about the unsaved drawings')
check(not quitting, 'Quit answered before the question about unsaved changes was decided: %s' % quitting)
active().SendCommand('_Cancel\n', timeout=60)
check(wait_until(lambda: quitting, 20), 'Quit was not answered after the user cancelled')
check(quitting == [None], 'Quit cancelled by the user answered %s' % quitting)
pump(0.5)
check(program.poll() is None, 'the program ended although the user cancelled quitting')
check(len(docs.List()) == opened, 'drawings were closed although the user cancelled quitting: %s' % list(docs.List()))

# Then the user answers No for each: Quit succeeds and the program ends.
answers = send_waiting()
quitting = quit_async()
check_ending(answers)
for _ in range(DRAWINGS):
    if not wait_until(lambda: asked() or quitting or program.poll() is not None, 20) or quitting:
        break
    check(not quitting, 'Quit answered before every question was decided: %s' % quitting)
    try:
        active().SendCommand('_No\n', timeout=60, reply_handler=lambda: None, error_handler=lambda e: None)
    except dbus.DBusException:
        break
    pump(0.5)
check(wait_until(lambda: quitting, 30), 'Quit was not answered after every question was decided')
check(quitting and quitting[0] is None, 'Quit answered %s' % quitting)
check_ends(program)
report_problems()
