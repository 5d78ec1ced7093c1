#!/usr/bin/python3
"""A drawing a client saves has no unsaved changes any more: Saved is true after SaveAs and after
Save (and false after each change), and quitting then ends the program without asking whether to
save it (the question waited for a user who is not there). Usage: saved_after_save.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import os

import dbus
from vexil_on_bus import APP, DOC, DOCS, NAME, PROPS, check, quit_and_report, start_client

vexil, folder, bus, program, app, app_props = start_client()
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, path), DOC)
props = dbus.Interface(bus.get_object(NAME, path), PROPS)


def saved():
    return bool(props.Get(DOC, 'Saved'))


doc.SendCommand('_CIRCLE 5,5 1\n', timeout=120)
check(not saved(), 'Saved after a CIRCLE')
target = os.path.join(folder, 'saved.dxf')
doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
check(os.path.exists(target), 'SaveAs wrote nothing')
check(saved(), 'not Saved after SaveAs')
check(doc.GetVariable('DBMOD') == 0, 'DBMOD is %s after SaveAs' % doc.GetVariable('DBMOD'))
doc.SendCommand('_LINE 0,0 10,10 \n', timeout=120)
check(not saved(), 'Saved after a LINE')
doc.Save(timeout=120)
check(saved(), 'not Saved after Save')
quit_and_report(app, program)
