#!/usr/bin/python3
"""Drives the kinds of drawing objects beyond lines and circles through the bus: multiline text
added and changed, the other kinds a block adds, and the database's own members; what Vexil
saved is read back with ezdxf. Usage: drawing_kinds.py <vexil> <folder>. Exits 0 when
everything held, else prints what did not and exits 1."""
import math
import os

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, DOCS, INVALID_ARGS, NAME, PROPS, call, check, get, put, quit_and_report, refused,
                          start_client)

NOT_SUPPORTED = 'org.freedesktop.DBus.Error.NotSupported'
UNKNOWN_OBJECT = 'org.freedesktop.DBus.Error.UnknownObject'


def point(x, y, z=0.0):
    return dbus.Array([float(x), float(y), float(z)], signature='d')


def close(a, b):
    return len(a) == len(b) and all(abs(float(x) - float(y)) < 1e-9 for x, y in zip(a, b))


vexil, folder, bus, program, app, app_props = start_client()
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc_path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, doc_path), DOC)
doc_props = dbus.Interface(bus.get_object(NAME, doc_path), PROPS)
model = doc_props.Get(DOC, 'ModelSpace')
saved = os.path.join(folder, 'kinds.dxf')


def save():
    doc.SaveAs(saved, {'SaveAsType': dbus.Int32(37)}, timeout=120)
    return ezdxf.readfile(saved)


# ---- Multiline text -----------------------------------------------------------------------------
doc.SetVariable('TEXTSIZE', dbus.Double(3.5))
long_text = 'x' * 600 + 'END'
mtext = call(model, 'Block', 'AddMText', point(10, 20), dbus.Double(40), 'first\nsecond')
check(get(mtext, 'Object', 'ObjectName') == 'MTEXT', 'AddMText made a %s' % get(mtext, 'Object', 'ObjectName'))
check(get(mtext, 'MText', 'TextString') == 'first\\Psecond', 'TextString reads %r' % get(mtext, 'MText', 'TextString'))
check(close(get(mtext, 'MText', 'InsertionPoint'), (10, 20, 0)), 'InsertionPoint reads %s' % get(mtext, 'MText', 'InsertionPoint'))
check(get(mtext, 'MText', 'Width') == 40, 'Width reads %s' % get(mtext, 'MText', 'Width'))
check(get(mtext, 'MText', 'Height') == 3.5, 'a new text is not of TEXTSIZE: %s' % get(mtext, 'MText', 'Height'))
put(mtext, 'MText', 'Height', dbus.Double(2))
put(mtext, 'MText', 'AttachmentPoint', dbus.Int32(5))
put(mtext, 'MText', 'LineSpacingFactor', dbus.Double(1.5))
put(mtext, 'MText', 'Rotation', dbus.Double(math.pi / 2))
check(abs(get(mtext, 'MText', 'Rotation') - math.pi / 2) < 1e-9, 'Rotation reads %s' % get(mtext, 'MText', 'Rotation'))
second = call(model, 'Block', 'AddMText', point(0, 0), dbus.Double(0), long_text)
check(get(second, 'MText', 'TextString') == long_text, 'a long text reads back %d characters' % len(get(second, 'MText', 'TextString')))
call(second, 'Entity', 'Move', point(0, 0), point(5, 5))
call(second, 'Entity', 'ScaleEntity', point(5, 5), dbus.Double(2))
check(close(get(second, 'MText', 'InsertionPoint'), (5, 5, 0)), 'the moved text is at %s' % get(second, 'MText', 'InsertionPoint'))
check(get(second, 'MText', 'Height') == 7, 'the scaled text is %s high' % get(second, 'MText', 'Height'))
doc.SendCommand('_U\n', timeout=120)
check(get(second, 'MText', 'Height') == 3.5, 'U did not take back the scaling: %s' % get(second, 'MText', 'Height'))
refused(lambda: call(model, 'Block', 'AddMText', point(0, 0), dbus.Double(-1), 'a'), INVALID_ARGS, 'a negative width')
refused(lambda: call(model, 'Block', 'AddMText', point(0, 0), dbus.Double(0), 'a\x07b'), INVALID_ARGS, 'a bell in the text')
refused(lambda: put(mtext, 'MText', 'AttachmentPoint', dbus.Int32(10)), INVALID_ARGS, 'attachment point 10')
refused(lambda: put(mtext, 'MText', 'LineSpacingFactor', dbus.Double(5)), INVALID_ARGS, 'a line spacing of 5')
refused(lambda: put(mtext, 'MText', 'Height', dbus.Double(0)), INVALID_ARGS, 'a height of 0')
refused(lambda: put(mtext, 'MText', 'StyleName', 'NOSUCH'), INVALID_ARGS, 'a style that is not there')

found = save().modelspace().query('MTEXT')
check(len(found) == 2, 'ezdxf finds %d multiline texts' % len(found))
if len(found) == 2:
    first, other = found[0], found[1]
    check(first.text == 'first\\Psecond', 'the text saved is %r' % first.text)
    check(close(first.dxf.insert, (10, 20, 0)) and first.dxf.width == 40 and first.dxf.char_height == 2,
          'the text saved is at %s, %s wide, %s high' % (first.dxf.insert, first.dxf.width, first.dxf.char_height))
    check(first.dxf.attachment_point == 5 and first.dxf.line_spacing_factor == 1.5,
          'the text saved has attachment %s and spacing %s' % (first.dxf.attachment_point, first.dxf.line_spacing_factor))
    check(close(first.dxf.text_direction, (0, 1, 0)), 'the text saved runs along %s' % (first.dxf.text_direction,))
    check(other.text == long_text and other.dxf.char_height == 3.5, 'the long text saved is %d characters, %s high'
          % (len(other.text), other.dxf.char_height))

# ---- The other kinds a block adds ------------------------------------------------------------------
ellipse = call(model, 'Block', 'AddEllipse', point(1, 2), point(4, 0), dbus.Double(0.5))
ray = call(model, 'Block', 'AddRay', point(0, 0), point(0, 3))
xline = call(model, 'Block', 'AddXline', point(1, 1), point(2, 2))
solid = call(model, 'Block', 'AddSolid', point(0, 0), point(1, 0), point(0, 1), point(1, 1))
poly3d = call(model, 'Block', 'Add3DPoly', dbus.Array([0.0, 0, 0, 1, 1, 1, 2, 0, 2], signature='d'))
poly2d = call(model, 'Block', 'AddPolyline', dbus.Array([0.0, 0, 5, 3, 0, 5, 3, 3, 5], signature='d'))
kinds = [str(get(p, 'Object', 'ObjectName')) for p in (ellipse, ray, xline, solid, poly3d, poly2d)]
check(kinds == ['ELLIPSE', 'RAY', 'XLINE', 'SOLID', 'POLYLINE', 'POLYLINE'], 'the kinds added are %s' % kinds)
check(close(get(ellipse, 'Ellipse', 'MinorAxis'), (0, 2, 0)), 'the minor axis reads %s' % get(ellipse, 'Ellipse', 'MinorAxis'))
check(close(get(ray, 'Ray', 'DirectionVector'), (0, 1, 0)), 'the ray runs along %s' % get(ray, 'Ray', 'DirectionVector'))
check(close(get(poly3d, 'Polyline3D', 'Coordinates'), (0, 0, 0, 1, 1, 1, 2, 0, 2)),
      'the 3D polyline reads %s' % get(poly3d, 'Polyline3D', 'Coordinates'))
put(poly2d, 'Polyline', 'Closed', True)
call(ellipse, 'Entity', 'Rotate', point(1, 2), dbus.Double(math.pi / 2))
check(close(get(ellipse, 'Ellipse', 'MajorAxis'), (0, 4, 0)), 'the turned ellipse has axis %s' % get(ellipse, 'Ellipse', 'MajorAxis'))
refused(lambda: call(model, 'Block', 'AddEllipse', point(0, 0), point(4, 0), dbus.Double(1.5)), INVALID_ARGS, 'a ratio of 1.5')
refused(lambda: call(model, 'Block', 'AddEllipse', point(0, 0), point(0, 0), dbus.Double(0.5)), INVALID_ARGS, 'no major axis')
refused(lambda: call(model, 'Block', 'AddRay', point(1, 1), point(1, 1)), INVALID_ARGS, 'a ray of one point')
refused(lambda: call(model, 'Block', 'Add3DPoly', dbus.Array([0.0, 0, 0, 1], signature='d')), INVALID_ARGS, 'a point of one number')
refused(lambda: call(model, 'Block', 'AddPolyline', dbus.Array([0.0, 0, 0, 1, 1, 1], signature='d')), INVALID_ARGS,
        'a 2D polyline at two elevations')
refused(lambda: call(poly2d, 'Entity', 'Copy'), 'org.vexil.Vexil.Error.Failed', 'a copy of a polyline with vertices')
refused(lambda: call(model, 'Block', 'AddSpline', point(0, 0), point(0, 0), point(0, 0)), NOT_SUPPORTED, 'AddSpline')

# ---- The database's own members -----------------------------------------------------------------------
layers = doc_props.Get(DOC, 'Layers')
check(get(layers, 'Object', 'ObjectName') == 'TABLE', 'the layers are a %r' % get(layers, 'Object', 'ObjectName'))
check(doc_props.Get(DOC, 'Materials') == '/', 'a new drawing has materials: %s' % doc_props.Get(DOC, 'Materials'))
count = get(model, 'Block', 'Count')
copies = doc.CopyObjects(dbus.Array([ellipse, solid], signature='o'), {})
check(len(copies) == 2 and [str(get(c, 'Object', 'ObjectName')) for c in copies] == ['ELLIPSE', 'SOLID'],
      'CopyObjects gave %s' % copies)
check(get(model, 'Block', 'Count') == count + 2, 'CopyObjects left %s entities' % get(model, 'Block', 'Count'))
blocks = doc_props.Get(DOC, 'Blocks')
holder = call(blocks, 'Collection', 'Add', 'HOLDER')
moved = doc.CopyObjects(dbus.Array([ray], signature='o'), {'Owner': dbus.ObjectPath(holder)})
check(get(holder, 'Block', 'Count') == 1 and list(call(holder, 'Block', 'List')) == list(moved), 'the copy into a block went elsewhere')
doc.SendCommand('_U\n', timeout=120)
check(get(holder, 'Block', 'Count') == 0, 'U did not take back the copy into the block')
refused(lambda: doc.CopyObjects(dbus.Array([ray, layers], signature='o'), {}), INVALID_ARGS, 'a table among the objects')
refused(lambda: doc.CopyObjects(dbus.Array([ray], signature='o'), {'Owner': dbus.ObjectPath(layers)}), INVALID_ARGS, 'a table as owner')
refused(lambda: doc.CopyObjects(dbus.Array([ray], signature='o'), {'Onwer': dbus.ObjectPath(holder)}), INVALID_ARGS, 'a misspelt option')
check(get(model, 'Block', 'Count') == count + 2, 'refused copies changed the count')
for member in ('SummaryInfo', 'SectionManager', 'FileDependencies'):
    refused(lambda: doc_props.Get(DOC, member), NOT_SUPPORTED, member)
preferences = doc_props.Get(DOC, 'Preferences')
check(doc_props.Get(DOC, 'Preferences') == preferences, 'Preferences gave two paths')
put(preferences, 'DatabasePreferences', 'SolidFill', False)
put(preferences, 'DatabasePreferences', 'ObjectSortByPlotting', False)
put(preferences, 'DatabasePreferences', 'Lineweight', dbus.Int32(50))
check(int(doc.GetVariable('FILLMODE')) == 0, 'SolidFill false left FILLMODE %s' % doc.GetVariable('FILLMODE'))
check(int(doc.GetVariable('CELWEIGHT')) == 50, 'Lineweight 50 left CELWEIGHT %s' % doc.GetVariable('CELWEIGHT'))
check(not bool(get(preferences, 'DatabasePreferences', 'ObjectSortByPlotting')) and
      bool(get(preferences, 'DatabasePreferences', 'ObjectSortBySelection')), 'one bit of SORTENTS changed others')
refused(lambda: put(preferences, 'DatabasePreferences', 'Lineweight', dbus.Int32(7)), INVALID_ARGS, 'lineweight 7')
refused(lambda: put(preferences, 'DatabasePreferences', 'MaxActiveViewports', dbus.Int32(65)), INVALID_ARGS, '65 viewports')
refused(lambda: get(preferences, 'DatabasePreferences', 'RenderSmoothness'), NOT_SUPPORTED, 'RenderSmoothness')
doc.SendCommand('_U\n', timeout=120)
check(int(doc.GetVariable('CELWEIGHT')) != 50, 'U did not take back the lineweight')

result = save()
kinds = sorted(e.dxftype() for e in result.modelspace())
check(kinds == sorted(['MTEXT', 'MTEXT', 'ELLIPSE', 'ELLIPSE', 'RAY', 'XLINE', 'SOLID', 'SOLID', 'POLYLINE', 'POLYLINE']),
      'saved: %s' % kinds)
for e in result.modelspace().query('POLYLINE'):
    if e.is_3d_polyline:
        check([tuple(v.dxf.location) for v in e.vertices] == [(0, 0, 0), (1, 1, 1), (2, 0, 2)], 'the 3D polyline saved is another')
    else:
        check(e.is_closed and e.dxf.elevation[2] == 5 and [tuple(v.dxf.location)[:2] for v in e.vertices] == [(0, 0), (3, 0), (3, 3)],
              'the 2D polyline saved is another')
check(result.header['$FILLMODE'] == 0, 'FILLMODE saved is %s' % result.header['$FILLMODE'])
saved_ellipse = result.modelspace().query('ELLIPSE')[0]
check(close(saved_ellipse.dxf.center, (1, 2, 0)) and close(saved_ellipse.dxf.major_axis, (0, 4, 0)) and saved_ellipse.dxf.ratio == 0.5,
      'the ellipse saved is another')

doc.Close({'SaveChanges': False}, timeout=120)
quit_and_report(app, program)
