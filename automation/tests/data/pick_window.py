#!/usr/bin/python3
"""The application's ZoomPickWindow and SetShadeMode through the bus. The pick's corners are
typed (sent as command text) while it waits, and a cancel ends it with the view unchanged; a
drawing closed while the pick waits ends it, and so does quitting. What Vexil saved is read back
with ezdxf. Usage: pick_window.py <vexil> <folder>. Exits 0 when everything held, else prints
what did not and exits 1."""
import os
import sys

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, DOCS, INVALID_ARGS, NAME, PROPS, check, pump, quit_and_report, refused,
                          start_client, wait_until)


def pick_async():
    """Starts ZoomPickWindow without waiting for it; the list gets its answer."""
    answer = []
    app.ZoomPickWindow(timeout=300, reply_handler=lambda zoomed: answer.append(bool(zoomed)),
                       error_handler=lambda error: answer.append(error))
    pump(1.0)
    return answer


def wait_for(answer, seconds=30):
    wait_until(lambda: answer, seconds)
    return answer[0] if answer else 'no answer'


def new_drawing():
    """A new drawing, made the active one: the pick works in the active drawing."""
    path = docs.Add({}, timeout=120)
    doc = dbus.Interface(bus.get_object(NAME, path), DOC)
    doc.Activate()
    check(app_props.Get(APP, 'ActiveDocument') == path, 'the new drawing is not the active document')
    return path, doc


def saved_view(doc, name):
    target = os.path.join(folder, name)
    doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
    vport = ezdxf.readfile(target).viewports.get('*Active')[0]
    return vport


vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)

doc_path, doc = new_drawing()
doc.SendCommand('_LINE 0,0 100,100 \n', timeout=120)

# The render mode goes into the current viewport of the drawing; modes outside -1..6 are refused.
refused(lambda: app.SetShadeMode(dbus.Int32(9)), INVALID_ARGS, 'shade mode 9')
check(bool(app.SetShadeMode(dbus.Int32(3))), 'SetShadeMode answered false with a drawing open')
check(saved_view(doc, 'shaded.dxf').dxf.render_mode == 3, 'the saved render mode is not 3')

# Corners typed while the pick waits: the view shows the window picked.
app.ZoomWindow(dbus.Array([0.0, 0.0, 0.0], signature='d'), dbus.Array([100.0, 100.0, 0.0], signature='d'))
answer = pick_async()
check(not answer, 'ZoomPickWindow answered before its corners were given: %s' % answer)
doc.SendCommand('20,30 40,50\n', timeout=30)
check(wait_for(answer) is True, 'the typed pick answered %s' % answer)
view = saved_view(doc, 'picked.dxf')
center = (round(view.dxf.center[0]), round(view.dxf.center[1]))
check(center == (30, 40), 'the picked view is centred on %s' % (view.dxf.center,))
check(20 <= view.dxf.height < 60, 'the picked view is %s high, not the window\'s 20 with its margin' % view.dxf.height)

# A cancel at the second prompt leaves the view as it was; the text after it runs as typed.
answer = pick_async()
doc.SendCommand('70,70 ^C', timeout=30)
check(wait_for(answer) is False, 'the cancelled pick answered %s' % answer)
view = saved_view(doc, 'cancelled.dxf')
check((round(view.dxf.center[0]), round(view.dxf.center[1])) == (30, 40),
      'the cancelled pick moved the view to %s' % (view.dxf.center,))
doc.SendCommand('_CIRCLE 5,5 1\n', timeout=120)
saved_view(doc, 'after.dxf')
drawn = sorted(e.dxftype() for e in ezdxf.readfile(os.path.join(folder, 'after.dxf')).modelspace())
check(drawn == ['CIRCLE', 'LINE'], 'after the pick the drawing holds %s' % drawn)

# The drawing closed while the pick waits: the pick ends, the program serves on.
docs_props = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), PROPS)
open_before = docs_props.Get(DOCS, 'Count')
answer = pick_async()
doc.Close({'SaveChanges': False}, timeout=60)
check(wait_for(answer) is False, 'the pick of a closed drawing answered %s' % answer)
check(docs_props.Get(DOCS, 'Count') == open_before - 1,
      '%s drawings are open after closing one of %s' % (docs_props.Get(DOCS, 'Count'), open_before))
refused(lambda: doc.SendCommand('_LINE 0,0 1,1 \n', timeout=30), 'org.freedesktop.DBus.Error.UnknownObject',
        'the closed drawing')

# Quitting while a pick waits ends the pick and then the program, with 0.
new_drawing()
answer = pick_async()
quit_and_report(app, program)
