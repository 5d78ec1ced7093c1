#!/usr/bin/python3
"""A damaged drawing opened by a client: no message box waits for an answer that no one can give;
the client gets a Failed error that says why, at once, through the documents' collection and
through a document. The program goes on serving, and a sound drawing opens after it.
Usage: corrupt_open.py <vexil> <folder>. Exits 0 when everything held, else prints what did not
and exits 1."""
import os
import time

import dbus
from vexil_on_bus import APP, DOC, DOCS, FAILED, NAME, check, quit_and_report, start_client

vexil, folder, bus, program, app, app_props = start_client()
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)

damaged = os.path.join(folder, 'damaged.dxf')
with open(damaged, 'w') as f:
    f.write('  0\nSECTION\n  2\nENTITIES\n  0\nLINE\nnot a group code\n8\n  0\nENDSEC\n  0\nEOF\n')


def open_fails(opener, what):
    started = time.time()
    try:
        opener(damaged)
        check(False, '%s opened a damaged drawing' % what)
    except dbus.DBusException as error:
        message = error.get_dbus_message()
        check(error.get_dbus_name() == FAILED, '%s answered %s' % (what, error.get_dbus_name()))
        check('damaged.dxf' in message and 'Unable to open file. Error ' in message,
              '%s did not say why: %r' % (what, message))
    # A box waiting for an answer would hold the call until the client's time-out.
    check(time.time() - started < 30, '%s took %.0f s' % (what, time.time() - started))


open_fails(lambda name: docs.Open(name, {}, timeout=60), 'Documents.Open')
path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, path), DOC)
open_fails(lambda name: doc.Open(name, {}, timeout=60), 'Document.Open')

# The program still serves, and a sound drawing opens.
sound = os.path.join(folder, 'sound.dxf')
doc.SaveAs(sound, {'SaveAsType': dbus.Int32(37)}, timeout=120)
opened = docs.Open(sound, {}, timeout=120)
check(bool(opened), 'a sound drawing did not open after the damaged one')
quit_and_report(app, program)
