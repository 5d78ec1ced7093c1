#!/usr/bin/python3
"""Close of a drawing over every combination that matters: unchanged or changed, SaveChanges absent,
false or true, FileName absent, in a folder that exists or in one that does not. A changed drawing
is saved only when told to: to its own file, or to FileName in the program's own format (DXF); a
save that fails answers Failed and keeps the drawing open with its changes (also Save, and Close,
when the drawing's own folder is gone); nothing else is ever written.
Usage: close_matrix.py <vexil> <folder>. Exits 0 when everything held, else prints what did not and
exits 1."""
import os
import shutil
import sys

import dbus
from vexil_on_bus import DOC, DOCS, FAILED, NAME, PROPS, check, quit_and_report, refused, start_client

vexil, folder, bus, program, app, app_props = start_client()
docs = dbus.Interface(bus.get_object(NAME, app_props.Get('org.vexil.Vexil.Application', 'Documents')), DOCS)
missing_folder = os.path.join(folder, 'no such folder')

case = 0
for changed in (False, True):
    for save_changes in (None, False, True):
        for file_name in ('', 'good', 'bad'):
            case += 1
            what = 'changed=%s SaveChanges=%s FileName=%s' % (changed, save_changes, file_name or 'none')
            own = os.path.join(folder, 'own%d.dxf' % case)
            other = os.path.join(folder, 'other%d.dxf' % case)
            target = {'': None, 'good': other, 'bad': os.path.join(missing_folder, 'x.dxf')}[file_name]
            path = docs.Add({}, timeout=120)
            doc = dbus.Interface(bus.get_object(NAME, path), DOC)
            # The drawing has a file of its own, written before the change.
            doc.SaveAs(own, {'SaveAsType': dbus.Int32(37)}, timeout=120)
            written = os.path.getsize(own)
            if changed:
                doc.SendCommand('_LINE 0,0 100,100 \n', timeout=120)
            options = {}
            if save_changes is not None:
                options['SaveChanges'] = dbus.Boolean(save_changes)
            if target:
                options['FileName'] = dbus.String(target)
            saving = changed and save_changes is True
            expect_failed = saving and file_name == 'bad'
            try:
                doc.Close(options, timeout=120)
                check(not expect_failed, '%s: closed although its save failed' % what)
            except dbus.DBusException as error:
                check(expect_failed and error.get_dbus_name() == FAILED, '%s: %s' % (what, error))
            still_open = path in list(docs.List())
            check(still_open == expect_failed, '%s: open after Close is %s' % (what, still_open))
            if still_open:
                # Nothing was lost: the drawing still holds its change; closed unsaved now.
                check(not dbus.Interface(bus.get_object(NAME, path), PROPS).Get(DOC, 'Saved'),
                      '%s: the drawing left open lost its change' % what)
                doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
            own_saved = saving and not target
            check((os.path.getsize(own) != written) == own_saved,
                  '%s: its own file %s' % (what, 'was not saved' if own_saved else 'changed'))
            other_saved = saving and file_name == 'good'
            check(os.path.exists(other) == other_saved,
                  '%s: FileName %s' % (what, 'was not written' if other_saved else 'was written'))
check(not os.path.exists(missing_folder), 'a folder was made for a bad FileName')

# The drawing's own file cannot be written any more (its folder is gone): Save answers Failed, and
# Close told to save keeps the drawing open with its change.
gone = os.path.join(folder, 'gone')
os.mkdir(gone)
path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, path), DOC)
doc.SaveAs(os.path.join(gone, 'own.dxf'), {'SaveAsType': dbus.Int32(37)}, timeout=120)
shutil.rmtree(gone)
doc.SendCommand('_LINE 0,0 100,100 \n', timeout=120)
refused(lambda: doc.Save(timeout=120), FAILED, 'Save into a folder that is gone')
refused(lambda: doc.Close({'SaveChanges': dbus.Boolean(True)}, timeout=120), FAILED,
        'Close saving into a folder that is gone')
check(path in list(docs.List()), 'the drawing whose save failed was closed')
check(not dbus.Interface(bus.get_object(NAME, path), PROPS).Get(DOC, 'Saved'), 'the unsaved drawing lost its change')
check(not os.path.exists(gone), 'the gone folder was made again')
doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
quit_and_report(app, program)
