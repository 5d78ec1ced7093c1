#!/usr/bin/python3
"""Drives the objects inside drawings through the bus: model space walked and drawn in, layers
added and switched off, objects found by handle and deleted, selection sets and picks read back
as objects, bad input refused; what the view shows is read off the screen and what Vexil saved
is read back with ezdxf. Usage: drawing_objects.py <vexil> <folder>. Exits 0 when everything
held, else prints what did not and exits 1."""
import math
import os
import re
import subprocess

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, DOCS, INVALID_ARGS, NAME, PROPS, call, check, get, pump, put,
                          quit_and_report, refused, start_client, wait_until)

UNKNOWN_OBJECT = 'org.freedesktop.DBus.Error.UnknownObject'
NOT_SUPPORTED = 'org.freedesktop.DBus.Error.NotSupported'
OBJECT = 'org.vexil.Vexil.Object'
RED = '#FF0000'


def point(x, y, z=0.0):
    return dbus.Array([float(x), float(y), float(z)], signature='d')


def close(a, b):
    return len(a) == len(b) and all(abs(float(x) - float(y)) < 1e-9 for x, y in zip(a, b))


def screenshot(name):
    path = os.path.join(folder, name)
    subprocess.run(['import', '-window', 'root', path], check=True)
    return path


def red_box(path):
    """The box around the pure red pixels of the screen (width, height, left, top); None when
    there are none."""
    result = subprocess.run(['convert', path, '-fuzz', '8%', '-fill', 'black', '+opaque', RED, '-trim',
                             '-format', '%w %h %X %Y', 'info:'], capture_output=True, text=True)
    found = re.match(r'(\d+) (\d+) \+?(-?\d+) \+?(-?\d+)', result.stdout)
    if not found or int(found.group(1)) <= 1 and int(found.group(2)) <= 1:
        return None
    return tuple(int(found.group(i)) for i in range(1, 5))


def shows_red(name, expected, seconds=10):
    return wait_until(lambda: (red_box(screenshot(name)) is not None) == expected, seconds)


def write_pdf(path):
    """A PDF of one page, 2 by 1 inches, whose left half is red."""
    content = b'1 0 0 rg 0 0 72 72 re f\n'
    objects = [b'<< /Type /Catalog /Pages 2 0 R >>', b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
               b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 72] /Contents 4 0 R /Resources << >> >>',
               b'<< /Length %d >>\nstream\n' % len(content) + content + b'endstream']
    data = b'%PDF-1.4\n'
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b'%d 0 obj\n' % number + body + b'\nendobj\n'
    table = len(data)
    data += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    data += b''.join(b'%010d 00000 n \n' % offset for offset in offsets)
    data += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, table)
    with open(path, 'wb') as f:
        f.write(data)


def make_drawing(path):
    """A drawing holding every kind the view draws, on several layers, with a block that has an
    attribute."""
    doc = ezdxf.new('R2010')
    doc.layers.new('A', dxfattribs={'color': 3})
    doc.layers.new('B', dxfattribs={'color': 5})
    block = doc.blocks.new('Tag')
    block.add_circle((0, 0), 1)
    block.add_attdef('NUMBER', (0, 0), dxfattribs={'height': 0.5})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A'})
    msp.add_circle((5, 5), 2, dxfattribs={'layer': 'B'})
    msp.add_arc((0, 0), 3, 0, 90)
    msp.add_point((1, 1), dxfattribs={'layer': 'A'})
    msp.add_text('single', dxfattribs={'insert': (2, 2), 'height': 1, 'layer': 'B'})
    msp.add_mtext('multi\\Pline', dxfattribs={'insert': (3, 3), 'char_height': 1})
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 4)], dxfattribs={'layer': 'A'})
    ref = msp.add_blockref('Tag', (20, 20))
    ref.add_attrib('NUMBER', '42', (20, 20))
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5)
    msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
    msp.add_solid([(0, 0), (1, 0), (0, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    msp.add_xline((0, 0), (1, 1))
    msp.add_ray((0, 0), (1, 0))
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (2, 0), (2, 2)], is_closed=True)
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    doc.saveas(path)


vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)

# ---- Drawing in model space, shown, saved, undone ------------------------------------------------
doc_path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, doc_path), DOC)
doc_props = dbus.Interface(bus.get_object(NAME, doc_path), PROPS)
doc.Activate()
model = doc_props.Get(DOC, 'ModelSpace')
check(doc_props.Get(DOC, 'ModelSpace') == model, 'ModelSpace gave two paths')
layers = doc_props.Get(DOC, 'Layers')
check(get(model, 'Block', 'Name') == '*Model_Space', 'ModelSpace is %s' % get(model, 'Block', 'Name'))
before = get(model, 'Block', 'Count')
red = call(layers, 'Collection', 'Add', 'RED')
put(red, 'Layer', 'Color', dbus.Int32(1))
doc_props.Set(DOC, 'ActiveLayer', red)
check(doc.GetVariable('CLAYER') == 'RED', 'ActiveLayer did not set CLAYER: %s' % doc.GetVariable('CLAYER'))
check(doc_props.Get(DOC, 'ActiveLayer') == red, 'ActiveLayer reads %s' % doc_props.Get(DOC, 'ActiveLayer'))
check(shows_red('empty.png', False), 'red is shown before anything was drawn')

line = call(model, 'Block', 'AddLine', point(0, 0), point(100, 50))
circle = call(model, 'Block', 'AddCircle', point(50, 25), dbus.Double(20))
text = call(model, 'Block', 'AddText', 'Hello', point(10, 60), dbus.Double(5))
check(get(model, 'Block', 'Count') == before + 3, 'Count after three adds is %s' % get(model, 'Block', 'Count'))
check([str(get(p, 'Object', 'ObjectName')) for p in (line, circle, text)] == ['LINE', 'CIRCLE', 'TEXT'],
      'the new objects are %s' % [get(p, 'Object', 'ObjectName') for p in (line, circle, text)])
check(close(get(line, 'Line', 'EndPoint'), (100, 50, 0)), 'EndPoint reads %s' % get(line, 'Line', 'EndPoint'))
check(abs(get(line, 'Line', 'Length') - math.hypot(100, 50)) < 1e-9, 'Length reads %s' % get(line, 'Line', 'Length'))
check(get(circle, 'Entity', 'Layer') == 'RED', 'the circle is on %s' % get(circle, 'Entity', 'Layer'))
check(not bool(doc_props.Get(DOC, 'Saved')), 'the drawing does not count as changed')
introspected = bus.get_object(NAME, line).Introspect(dbus_interface='org.freedesktop.DBus.Introspectable')
check(all('org.vexil.Vexil.%s' % i in introspected for i in ('Object', 'Entity', 'Line')),
      'a line does not declare its interfaces')
refused(lambda: call(line, 'Entity', 'Rotate3D', point(0, 0), point(0, 0, 1), dbus.Double(1)), NOT_SUPPORTED,
        'Rotate3D')
app.ZoomExtents()
check(shows_red('drawn.png', True), 'what was added is not shown')

saved = os.path.join(folder, 'drawn.dxf')
doc.SaveAs(saved, {'SaveAsType': dbus.Int32(37)}, timeout=120)
entities = [(e.dxftype(), e.dxf.layer) for e in ezdxf.readfile(saved).modelspace()]
check(entities == [('LINE', 'RED'), ('CIRCLE', 'RED'), ('TEXT', 'RED')], 'saved: %s' % entities)
found = ezdxf.readfile(saved).modelspace()
check(close(found[0].dxf.start, (0, 0, 0)) and close(found[0].dxf.end, (100, 50, 0)), 'the line saved is another')
check(close(found[1].dxf.center, (50, 25, 0)) and found[1].dxf.radius == 20, 'the circle saved is another')
check(found[2].dxf.text == 'Hello' and close(found[2].dxf.insert, (10, 60, 0)) and found[2].dxf.height == 5,
      'the text saved is another')

doc.SendCommand('_U\n', timeout=120)
check(get(model, 'Block', 'Count') == before + 2, 'U left %s entities' % get(model, 'Block', 'Count'))
refused(lambda: get(text, 'Object', 'Handle'), UNKNOWN_OBJECT, 'the text undone')
doc.SaveAs(saved, {'SaveAsType': dbus.Int32(37)}, timeout=120)
left = [e.dxftype() for e in ezdxf.readfile(saved).modelspace()]
check(left == ['LINE', 'CIRCLE'], 'after U: %s' % left)

# ---- Bad input: refused, nothing changed ------------------------------------------------------------
count = get(model, 'Block', 'Count')
refused(lambda: call(model, 'Block', 'AddLine', dbus.Array([0.0, 0.0], signature='d'), point(1, 1)), INVALID_ARGS,
        'a point of two numbers')
refused(lambda: call(model, 'Block', 'AddCircle', point(float('nan'), 0), dbus.Double(1)), INVALID_ARGS,
        'a centre of NaN')
refused(lambda: call(model, 'Block', 'AddCircle', point(0, 0), dbus.Double(-1)), INVALID_ARGS, 'a negative radius')
refused(lambda: call(layers, 'Collection', 'Add', 'BAD\x01NAME'), INVALID_ARGS, 'a name with a control character')
refused(lambda: put(circle, 'Circle', 'Radius', 'big'), INVALID_ARGS, 'a text as the radius')
refused(lambda: bus.call_blocking(NAME, model, 'org.vexil.Vexil.Block', 'AddCircle', 'ads', (point(0, 0), 'x')),
        INVALID_ARGS, 'a text for a number')
refused(lambda: put(line, 'Entity', 'Layer', 'NOSUCH'), INVALID_ARGS, 'a layer that is not there')
check(get(model, 'Block', 'Count') == count, 'bad input changed the count')
check(get(circle, 'Circle', 'Radius') == 20, 'bad input changed the radius')

# ---- A layer switched off takes its entities from the view; objects by handle; Delete ------------
walls = call(layers, 'Collection', 'Add', 'WALLS')
check(call(layers, 'Collection', 'Item', 'WALLS') == walls, 'Item by name is another object')
put(walls, 'Layer', 'Color', dbus.Int32(1))
put(red, 'Layer', 'Color', dbus.Int32(3))
put(line, 'Entity', 'Layer', 'WALLS')
put(circle, 'Entity', 'Layer', 'WALLS')
check(shows_red('walls-on.png', True), 'the entities of WALLS are not shown in red')
put(walls, 'Layer', 'LayerOn', False)
check(shows_red('walls-off.png', False), 'the entities of a layer switched off are still shown')
check(not bool(get(walls, 'Layer', 'LayerOn')), 'LayerOn reads true')
doc_props.Set(DOC, 'ActiveLayer', walls)
check(doc.GetVariable('CLAYER') == 'WALLS', 'CLAYER is %s' % doc.GetVariable('CLAYER'))
# A handle in text is taken as before.
doc_props.Set(DOC, 'ActiveLayer', get(red, 'Object', 'Handle'))
check(doc.GetVariable('CLAYER') == 'RED', 'ActiveLayer by handle gave %s' % doc.GetVariable('CLAYER'))
handle = get(circle, 'Object', 'Handle')
check(doc.HandleToObject(handle) == circle, 'HandleToObject gave another path')
check(doc.ObjectIdToObject(get(circle, 'Object', 'ObjectID')) == circle, 'ObjectIdToObject gave another path')
call(circle, 'Object', 'Delete')
refused(lambda: get(circle, 'Circle', 'Radius'), UNKNOWN_OBJECT, 'the deleted circle')
refused(lambda: doc.HandleToObject(handle), INVALID_ARGS, 'the handle of the deleted circle')
check(get(model, 'Block', 'Count') == count - 1, 'Delete left %s entities' % get(model, 'Block', 'Count'))
zero = call(layers, 'Collection', 'Item', dbus.Int32(0))
check(get(zero, 'Layer', 'Name') == '0', 'the first layer is %s' % get(zero, 'Layer', 'Name'))
refused(lambda: call(zero, 'Object', 'Delete'), 'org.vexil.Vexil.Error.Failed', 'deleting layer 0')

# ---- Selection sets and picks give objects -------------------------------------------------------
sets = doc_props.Get(DOC, 'SelectionSets')
chosen = call(sets, 'SelectionSets', 'Add', 'chosen')
call(chosen, 'SelectionSet', 'Select', dbus.Int32(5), {})
first = call(chosen, 'SelectionSet', 'Item', dbus.Int32(0))
check(first == line, 'Item(0) of all is %s, not the line' % first)
check(list(call(chosen, 'SelectionSet', 'List')) == [line], 'List gave %s' % call(chosen, 'SelectionSet', 'List'))
call(chosen, 'SelectionSet', 'Clear')
call(chosen, 'SelectionSet', 'AddItems', dbus.Array([line], signature='o'))
check(get(chosen, 'SelectionSet', 'Count') == 1, 'AddItems of an object gave %s' % get(chosen, 'SelectionSet', 'Count'))
call(chosen, 'SelectionSet', 'RemoveItems', dbus.Array([line], signature='o'))
check(get(chosen, 'SelectionSet', 'Count') == 0, 'RemoveItems of an object left %s' % get(chosen, 'SelectionSet', 'Count'))
call(chosen, 'SelectionSet', 'AddItems', get(line, 'Object', 'Handle'))
check(get(chosen, 'SelectionSet', 'Count') == 1, 'AddItems of a handle gave %s' % get(chosen, 'SelectionSet', 'Count'))

# The drawing of another document: its objects are refused here.
other_path = docs.Add({}, timeout=120)
other = dbus.Interface(bus.get_object(NAME, other_path), DOC)
other_model = get(other_path, 'Document', 'ModelSpace')
stranger = call(other_model, 'Block', 'AddLine', point(0, 0), point(1, 1))
refused(lambda: call(chosen, 'SelectionSet', 'AddItems', dbus.Array([stranger], signature='o')), INVALID_ARGS,
        'an entity of another drawing in a selection set')
refused(lambda: doc_props.Set(DOC, 'ActiveLayer', get(other_path, 'Document', 'ActiveLayer')), INVALID_ARGS,
        'a layer of another drawing')
other.Close({'SaveChanges': False}, timeout=120)
refused(lambda: get(stranger, 'Object', 'Handle'), UNKNOWN_OBJECT, 'an object of a closed drawing')
check(doc.GetVariable('CLAYER') == 'RED', 'refused input changed CLAYER')

# A click on the line picks it: GetEntity gives its object.
doc.Activate()
put(walls, 'Layer', 'LayerOn', True)
put(walls, 'Layer', 'Color', dbus.Int32(3))
put(line, 'Entity', 'Color', dbus.Int32(1))
app.ZoomExtents()
check(shows_red('line.png', True), 'the red line is not shown')
utility = dbus.Interface(bus.get_object(NAME, doc_props.Get(DOC, 'Utility')), 'org.vexil.Vexil.Utility')
answer = []
utility.GetEntity('Pick the line: ', timeout=120, reply_handler=lambda *values: answer.append(values),
                  error_handler=lambda error: answer.append(error))
pump(1.0)
box = red_box(screenshot('pick.png'))
if box:
    width, height, left, top = box
    subprocess.run(['xdotool', 'mousemove', str(left + width // 2), str(top + height // 2), 'click', '1'], check=True)
wait_until(lambda: answer, 30)
check(answer and not isinstance(answer[0], Exception) and bool(answer[0][0]) and answer[0][1] == line,
      'GetEntity after a click on the line gave %s' % answer)

# The changed drawing is closed without saving, so quitting asks nothing.
doc.Close({'SaveChanges': False}, timeout=120)
quit_and_report(app, program, report=False)

# ---- Walking a drawing of every kind gives what ezdxf reads ------------------------------------------
made = os.path.join(folder, 'kinds.dxf')
make_drawing(made)
vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
opened = docs.Open(made, {}, timeout=120)
model = get(opened, 'Document', 'ModelSpace')
expected = [(e.dxftype(), e.dxf.layer, int(e.dxf.handle, 16)) for e in ezdxf.readfile(made).modelspace()]
count = get(model, 'Block', 'Count')
check(count == len(expected), 'model space has %s entities, ezdxf reads %s' % (count, len(expected)))
walked = []
for i in range(count):
    entity = call(model, 'Block', 'Item', dbus.Int32(i))
    walked.append((str(get(entity, 'Object', 'ObjectName')), str(get(entity, 'Entity', 'Layer')),
                   int(str(get(entity, 'Object', 'Handle')), 16)))
check(sorted(walked, key=lambda e: e[2]) == sorted(expected, key=lambda e: e[2]),
      'walked %s, ezdxf reads %s' % (walked, expected))
check([str(p) for p in call(model, 'Block', 'List')] == [str(call(model, 'Block', 'Item', dbus.Int32(i)))
                                                          for i in range(count)], 'List differs from Item')
reference = [p for p in call(model, 'Block', 'List') if get(p, 'Object', 'ObjectName') == 'INSERT'][0]
attributes = call(reference, 'BlockReference', 'GetAttributes')
check([(get(a, 'AttributeReference', 'TagString'), get(a, 'AttributeReference', 'TextString')) for a in attributes]
      == [('NUMBER', '42')], 'the attributes read %s' % attributes)
refused(lambda: call(model, 'Block', 'Item', dbus.Int32(count)), INVALID_ARGS, 'Item past the end')

# ---- A PDF underlay shows its page in the view ---------------------------------------------------
page = os.path.join(folder, 'sheet.pdf')
write_pdf(page)
underlay = os.path.join(folder, 'underlay.dxf')
sheet = ezdxf.new('R2010')
sheet.modelspace().add_underlay(sheet.add_underlay_def(page, fmt='pdf', name='1'), insert=(0, 0), scale=(10, 10, 10))
# The drawing opens with the page in view: a zoom would count as a change, and QUIT would ask
# whether to save it.
sheet.set_modelspace_vport(height=12, center=(10, 5))
sheet.saveas(underlay)
shown_path = docs.Open(underlay, {}, timeout=120)
shown = dbus.Interface(bus.get_object(NAME, shown_path), DOC)
shown.Activate()
box = None
if shows_red('underlay.png', True, 30):
    box = red_box(os.path.join(folder, 'underlay.png'))
check(box is not None, 'the page of the PDF underlay is not shown')
# Only the page's left half is red: the red is about as wide as the page is high.
check(box is None or 0.6 < box[0] / float(box[1]) < 1.6, 'the red of the page shows as %s' % (box,))
# Drawn, the underlay changed nothing; Quit with it shown ends the program.
check(bool(dbus.Interface(bus.get_object(NAME, shown_path), PROPS).Get(DOC, 'Saved')),
      'drawing the underlay counts as a change')
quit_and_report(app, program)
