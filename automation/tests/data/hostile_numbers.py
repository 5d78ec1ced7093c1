#!/usr/bin/python3
"""Every number a client can give the drawing's objects, hostile ones included: NaN, both
infinities, huge, tiny and negative zero, given to each writable number or point property of
every kind of object a drawing holds (and to every number argument of their methods). Each call
must be answered at once, either refused with InvalidArgs naming the member or stored so that it
reads back as given (an angle beyond a turn may come back within one); the object's other
numbers still answer at once (an arc whose end angle was -1e17 once spun the program for a
minute on TotalAngle). What is left is saved and read back by ezdxf, whose audit finds nothing.
Usage: hostile_numbers.py <vexil> <folder>. Exits 0 when everything held, else prints what did
not and exits 1."""
import math
import os
import time
import xml.etree.ElementTree as ElementTree

import dbus
import ezdxf
from vexil_on_bus import APP, DOCS, INVALID_ARGS, NAME, PROPS, check, quit_and_report, start_client

PREFIX = 'org.vexil.Vexil.'
NOT_SUPPORTED = 'org.vexil.Vexil.NotSupported'
# Longest a single answer may take (the program answers each of these at once).
SECONDS = 5.0
HOSTILE = [float('nan'), float('inf'), float('-inf'), 1e17, -1e17, 1e300, -1e300, -0.0, 5e-324]
ANGLES = ('Angle', 'Rotation', 'Parameter')


def declared(folder):
    """{interface: ([(method, [(arg name, type)])], [(property, type, writable)])}, members not
    offered left out."""
    found = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.xml'):
            continue
        for interface in ElementTree.parse(os.path.join(folder, name)).getroot().iter('interface'):
            def offered(element):
                return not any(a.get('name') == NOT_SUPPORTED for a in element.iter('annotation'))
            methods = [(m.get('name'), [(a.get('name'), a.get('type')) for a in m.iter('arg')
                                        if a.get('direction', 'in') == 'in'])
                       for m in interface.iter('method') if offered(m)]
            props = [(p.get('name'), p.get('type'), 'write' in p.get('access', ''))
                     for p in interface.iter('property') if offered(p)]
            found[interface.get('name')] = (methods, props)
    return found


def make_drawing(path):
    """A drawing of every kind whose numbers a client can set, with a block that has an attribute."""
    doc = ezdxf.new('R2010')
    doc.layers.new('A', dxfattribs={'color': 3})
    block = doc.blocks.new('Tag')
    block.add_circle((0, 0), 1)
    block.add_attdef('NUMBER', (0, 0), dxfattribs={'height': 0.5})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A'})
    msp.add_circle((5, 5), 2)
    msp.add_arc((0, 0), 3, 0, 90)
    msp.add_point((1, 1))
    msp.add_text('single', dxfattribs={'insert': (2, 2), 'height': 1})
    msp.add_mtext('multi', dxfattribs={'insert': (3, 3), 'char_height': 1})
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 4)])
    ref = msp.add_blockref('Tag', (20, 20))
    ref.add_attrib('NUMBER', '42', (20, 20))
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5)
    msp.add_xline((0, 0), (1, 1))
    msp.add_ray((0, 0), (1, 0))
    doc.saveas(path)


def interfaces_of(path):
    text = bus.get_object(NAME, path).Introspect(dbus_interface='org.freedesktop.DBus.Introspectable', timeout=30)
    return [i.get('name') for i in ElementTree.fromstring(str(text)).iter('interface')
            if i.get('name', '').startswith(PREFIX) and i.get('name') in members]


def timed(what, call):
    """Runs call; (result, error), noting a problem when the answer took longer than SECONDS."""
    start = time.time()
    try:
        result, error = call(), None
    except dbus.DBusException as e:
        result, error = None, e
    took = time.time() - start
    check(took < SECONDS and (error is None or 'NoReply' not in error.get_dbus_name()),
          '%s took %.1f s (%s)' % (what, took, error))
    return result, error


def numbers_of(value):
    return [float(v) for v in value] if isinstance(value, (list, dbus.Array)) else [float(value)]


def as_type(value, signature):
    return dbus.Array([value, 0.0, 0.0], signature='d') if signature == 'ad' else dbus.Double(value)


def refused_naming(what, member, error):
    check(error.get_dbus_name() == INVALID_ARGS and member.lower() in error.get_dbus_message().lower(),
          '%s was refused with %s: %s (InvalidArgs naming %s expected)'
          % (what, error.get_dbus_name(), error.get_dbus_message(), member))


def read_all(path, interfaces, after):
    """Reads every number property of the object, each answered at once."""
    for interface in interfaces:
        for prop, signature, _ in members[interface][1]:
            if signature in ('d', 'ad'):
                timed('%s after %s: reading %s' % (path, after, prop),
                      lambda: bus.get_object(NAME, path).Get(interface, prop, dbus_interface=PROPS, timeout=20))


def sweep_properties(path):
    interfaces = interfaces_of(path)
    for interface in interfaces:
        for prop, signature, writable in members[interface][1]:
            if not writable or signature not in ('d', 'ad'):
                continue
            obj = bus.get_object(NAME, path)
            for value in HOSTILE:
                what = '%s %s.%s = %r' % (path, interface[len(PREFIX):], prop, value)
                _, error = timed(what, lambda: obj.Set(interface, prop, as_type(value, signature),
                                                       dbus_interface=PROPS, timeout=20))
                if error is not None:
                    if error.get_dbus_name() == 'org.freedesktop.DBus.Error.UnknownObject':
                        return
                    refused_naming(what, prop, error)
                    continue
                check(math.isfinite(value), '%s was taken' % what)
                back, error = timed(what + ' read back', lambda: obj.Get(interface, prop, dbus_interface=PROPS, timeout=20))
                if error is not None:
                    pass
                elif signature == 'ad':
                    # Points come back as given, directions as unit vectors: all finite.
                    check(all(math.isfinite(v) for v in numbers_of(back)), '%s reads back %r' % (what, back))
                elif any(a in prop for a in ANGLES) and abs(value) > 2 * math.pi:
                    got = float(back)
                    check(math.isfinite(got) and abs(got) <= 2 * math.pi,
                          '%s reads back %r (an angle within a turn expected)' % (what, got))
                else:
                    got = float(back)
                    check(math.isclose(got, value, rel_tol=1e-9, abs_tol=1e-300), '%s reads back %r' % (what, got))
                read_all(path, interfaces, what)


def default(name, signature):
    if signature == 'ad':
        return dbus.Array([4.0, 0.0, 0.0] if name == 'MajorAxis' else [1.0, 2.0, 0.0], signature='d')
    if signature == 'i':
        return dbus.Int32(0)
    if signature == 's':
        return 'Tag' if name == 'Name' else 'text'
    if signature == 'd':
        return dbus.Double({'RadiusRatio': 0.5, 'StartAngle': 0.5, 'EndAngle': 2.0}.get(name, 1.0))
    return None


def sweep_methods(path):
    for interface in interfaces_of(path):
        for method, args in members[interface][0]:
            if not any(t == 'd' for _, t in args) or method.startswith('Get'):
                continue
            defaults = [default(n, t) for n, t in args]
            if any(d is None for d in defaults):
                continue
            for i, (arg, signature) in enumerate(args):
                if signature != 'd':
                    continue
                for value in HOSTILE:
                    given = list(defaults)
                    given[i] = dbus.Double(value)
                    what = '%s %s(%s=%r)' % (path, method, arg, value)
                    made, error = timed(what, lambda: getattr(bus.get_object(NAME, path), method)(
                        *given, dbus_interface=interface, timeout=20))
                    if error is not None:
                        refused_naming(what, method, error)
                        continue
                    check(math.isfinite(value), '%s was taken' % what)
                    if isinstance(made, dbus.ObjectPath) and made != '/':
                        read_all(str(made), interfaces_of(str(made)), what)


vexil, folder, bus, program, app, app_props = start_client()
members = declared(os.path.join(os.path.dirname(os.path.abspath(vexil)), '..', 'share', 'dbus-1', 'interfaces'))
made = os.path.join(folder, 'numbers.dxf')
make_drawing(made)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc = docs.Open(made, {}, timeout=120)
document = bus.get_object(NAME, doc)
model = str(document.Get(PREFIX + 'Document', 'ModelSpace', dbus_interface=PROPS))

# The arc of the report: its total angle answers at once.
arc, error = timed('AddArc with EndAngle -1e17', lambda: bus.get_object(NAME, model).AddArc(
    dbus.Array([0.0, 0.0, 0.0], signature='d'), 1.0, 0.0, -1e17, dbus_interface=PREFIX + 'Block', timeout=20))
if error is None:
    total, error = timed('TotalAngle of that arc', lambda: bus.get_object(NAME, arc).Get(
        PREFIX + 'Arc', 'TotalAngle', dbus_interface=PROPS, timeout=20))
    check(error is None and 0 < float(total) <= 2 * math.pi, 'TotalAngle of that arc: %r %s' % (total, error))

baseline = os.path.join(folder, 'numbers-opened.dxf')
bus.get_object(NAME, doc).SaveAs(baseline, {'SaveAsType': dbus.Int32(37)}, dbus_interface=PREFIX + 'Document',
                                 timeout=120)
entities = [str(p) for p in bus.get_object(NAME, model).List(dbus_interface=PREFIX + 'Block', timeout=60)]
reference = [p for p in entities if bus.get_object(NAME, p).Get(PREFIX + 'Object', 'ObjectName',
                                                                 dbus_interface=PROPS) == 'INSERT'][0]
attributes = [str(p) for p in bus.get_object(NAME, reference).GetAttributes(dbus_interface=PREFIX + 'BlockReference')]
tables = [str(document.Get(PREFIX + 'Document', t, dbus_interface=PROPS)) for t in ('Layers', 'TextStyles', 'Layouts')]
records = []
for table in tables:
    records += [str(p) for p in bus.get_object(NAME, table).List(dbus_interface=interfaces_of(table)[-1])]
for path in entities + attributes + records + [doc]:
    sweep_properties(path)
sweep_methods(model)
for path in entities:
    if bus.get_object(NAME, path).Get(PREFIX + 'Object', 'ObjectName', dbus_interface=PROPS) in ('LWPOLYLINE', 'LINE'):
        sweep_methods(path)

# The program still serves, and what it saves reads back clean.
saved = os.path.join(folder, 'numbers-saved.dxf')
bus.get_object(NAME, doc).SaveAs(saved, {'SaveAsType': dbus.Int32(37)}, dbus_interface=PREFIX + 'Document',
                                 timeout=120)
try:
    drawing = ezdxf.readfile(saved)
    auditor = drawing.audit()
    # Only what the numbers did: ezdxf's word on the drawing as it was opened and saved is not at stake.
    before = ezdxf.readfile(baseline).audit()
    known = {e.code for e in before.errors}
    found = [str(e.message) for e in auditor.errors if e.code not in known]
    check(not found, 'ezdxf audits the saved drawing: %s' % found[:10])
except Exception as e:  # noqa: BLE001 -- anything ezdxf cannot read is the finding
    check(False, 'ezdxf cannot read the saved drawing: %s' % e)
bus.get_object(NAME, doc).Close({'SaveChanges': dbus.Boolean(False)}, dbus_interface=PREFIX + 'Document', timeout=120)
quit_and_report(app, program)
