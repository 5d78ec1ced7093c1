#!/usr/bin/python3
"""Delete over the bus of every kind of record, dictionary and part a client can reach: what the
drawing uses (a block inserted, a layer, line type, text style or application that something
uses, the current ones, the standard ones, the drawing's own dictionaries, a block's BLOCK and
ENDBLK, a polyline's vertices and SEQEND) is refused with Failed naming what uses it or why, and
stays; whatever is deleted leaves a drawing that ezdxf reads and audits clean once saved.
Prints each target with its answer. Usage: delete_in_use.py <vexil> <folder>. Exits 0 when
everything held, else prints what did not and exits 1."""
import os
import re

import dbus
import ezdxf
from ezdxf import recover
from vexil_on_bus import APP, DOCS, FAILED, NAME, PROPS, check, quit_and_report, start_client

PREFIX = 'org.vexil.Vexil.'


def make_drawing(path):
    doc = ezdxf.new('R2010')
    doc.linetypes.add('DASHY', pattern=[0.75, 0.5, -0.25])
    doc.linetypes.add('SPARELT', pattern=[0.5, 0.25, -0.25])
    doc.layers.new('A', dxfattribs={'linetype': 'DASHY'})
    doc.layers.new('B')
    doc.layers.new('CUR')
    doc.styles.new('USEDSTYLE', dxfattribs={'font': 'txt'})
    doc.styles.new('SPARESTYLE', dxfattribs={'font': 'txt'})
    doc.dimstyles.new('SPAREDIM')
    doc.appids.new('MYAPP')
    doc.appids.new('FREEAPP')
    doc.ucs.new('U1')
    doc.views.new('V1')
    tag = doc.blocks.new('Tag')
    tag.add_circle((0, 0), 1)
    tag.add_attdef('NUMBER', (0, 0), dxfattribs={'height': 0.5})
    doc.blocks.new('Nested').add_line((0, 0), (1, 1))
    doc.blocks.new('Outer').add_blockref('Nested', (0, 0))
    doc.blocks.new('Lonely').add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A', 'linetype': 'DASHY'})
    line.set_xdata('MYAPP', [(1000, 'mark')])
    msp.add_text('styled', dxfattribs={'insert': (2, 2), 'height': 1, 'style': 'USEDSTYLE'})
    ref = msp.add_blockref('Tag', (20, 20))
    ref.add_attrib('NUMBER', '42', (20, 20))
    grouped = msp.add_circle((5, 5), 1)
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    group = doc.groups.new('G1')
    group.extend([grouped])
    doc.saveas(path)
    return {
        'BLOCK of Tag': tag.block.dxf.handle, 'ENDBLK of Tag': tag.endblk.dxf.handle,
    }


def path_of(obj, member, *args, interface='Collection'):
    return str(getattr(bus.get_object(NAME, obj), member)(*args, dbus_interface=PREFIX + interface))


def prop(obj, interface, name):
    return bus.get_object(NAME, obj).Get(PREFIX + interface, name, dbus_interface=PROPS)


def audited(tag):
    """Saves the drawing and has ezdxf recover and audit it: the problems it finds."""
    target = os.path.join(folder, 'deleted-%d.dxf' % len(saved))
    saved.append(target)
    bus.get_object(NAME, doc).SaveAs(target, {'SaveAsType': dbus.Int32(37)}, dbus_interface=PREFIX + 'Document',
                                     timeout=120)
    try:
        drawing, auditor = recover.readfile(target)
        auditor = drawing.audit()
        # Handles differ from file to file: the message of each, without them.
        return [re.sub(r'#[0-9A-F]+', '#', str(e.message)) for e in auditor.errors]
    except Exception as e:  # noqa: BLE001 -- a file ezdxf cannot read is the finding
        return ['ezdxf cannot read it after %s: %s' % (tag, e)]


vexil, folder, bus, program, app, app_props = start_client()
made = os.path.join(folder, 'in-use.dxf')
handles = make_drawing(made)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc = str(docs.Open(made, {}, timeout=120))
saved = []
# What ezdxf finds in the drawing as saved before any Delete is not the Deletes' doing.
baseline = set(audited('nothing'))

tables = {t: str(prop(doc, 'Document', t)) for t in ('Layers', 'Linetypes', 'TextStyles', 'DimStyles', 'Blocks',
                                                       'RegisteredApplications', 'UserCoordinateSystems', 'Views',
                                                       'Viewports', 'Dictionaries', 'Layouts', 'Groups',
                                                       'PlotConfigurations', 'ModelSpace', 'PaperSpace')}
bus.get_object(NAME, doc).Set(PREFIX + 'Document', 'ActiveLayer',
                              dbus.ObjectPath(path_of(tables['Layers'], 'Item', 'CUR')), dbus_interface=PROPS)
model = tables['ModelSpace']
entities = {str(prop(p, 'Object', 'ObjectName')): str(p)
            for p in bus.get_object(NAME, model).List(dbus_interface=PREFIX + 'Block')}
insert = entities['INSERT']
polyline = entities['POLYLINE']
drawing = ezdxf.readfile(made)
pline = [e for e in drawing.modelspace() if e.dxftype() == 'POLYLINE'][0]
handles['VERTEX of a polyline'] = pline.vertices[0].dxf.handle
handles['SEQEND of a polyline'] = pline.seqend.dxf.handle


def by_handle(h):
    return path_of(doc, 'HandleToObject', h, interface='Document')


def record(table, name):
    return lambda: path_of(tables[table], 'Item', name)


# (what, how its path is found, whether it must be refused (None: either, if it leaves a clean drawing),
#  a word the refusal must hold)
targets = [
    ('layer A, used by a line', record('Layers', 'A'), True, 'LINE'),
    ('layer 0', record('Layers', '0'), True, None),
    ('the current layer CUR', record('Layers', 'CUR'), True, 'CLAYER'),
    ('layer B, unused', record('Layers', 'B'), False, None),
    ('line type DASHY, used by a line and a layer', record('Linetypes', 'DASHY'), True, None),
    ('line type ByLayer', record('Linetypes', 'ByLayer'), True, None),
    ('line type ByBlock', record('Linetypes', 'ByBlock'), True, None),
    ('line type Continuous', record('Linetypes', 'Continuous'), True, None),
    ('line type SPARELT, unused', record('Linetypes', 'SPARELT'), False, None),
    ('text style USEDSTYLE, used by a text', record('TextStyles', 'USEDSTYLE'), True, 'TEXT'),
    ('text style Standard', record('TextStyles', 'Standard'), True, None),
    ('text style SPARESTYLE, unused', record('TextStyles', 'SPARESTYLE'), False, None),
    ('dimension style Standard', record('DimStyles', 'Standard'), True, None),
    ('dimension style SPAREDIM, unused', record('DimStyles', 'SPAREDIM'), False, None),
    ('block Tag, inserted', record('Blocks', 'Tag'), True, 'INSERT'),
    ('block Nested, inserted in block Outer', record('Blocks', 'Nested'), True, 'INSERT'),
    ('block Lonely, not inserted', record('Blocks', 'Lonely'), False, None),
    ('the model space block', lambda: model, True, None),
    ('the paper space block', lambda: tables['PaperSpace'], True, None),
    ('BLOCK of Tag', lambda: by_handle(handles['BLOCK of Tag']), True, None),
    ('ENDBLK of Tag', lambda: by_handle(handles['ENDBLK of Tag']), True, None),
    ('VERTEX of a polyline', lambda: by_handle(handles['VERTEX of a polyline']), True, None),
    ('SEQEND of a polyline', lambda: by_handle(handles['SEQEND of a polyline']), True, None),
    ('application MYAPP, used by extended data', record('RegisteredApplications', 'MYAPP'), True, 'LINE'),
    ('application ACAD', record('RegisteredApplications', 'ACAD'), True, None),
    ('application FREEAPP, unused', record('RegisteredApplications', 'FREEAPP'), False, None),
    ('UCS U1', record('UserCoordinateSystems', 'U1'), None, None),
    ('view V1', record('Views', 'V1'), None, None),
    ('the active viewport *Active', lambda: str(prop(doc, 'Document', 'ActiveViewport')), True, None),
    ('the layouts dictionary', lambda: tables['Layouts'], True, None),
    ('the groups dictionary', lambda: tables['Groups'], True, None),
    ('the page setups dictionary', lambda: tables['PlotConfigurations'], True, None),
    ('the named objects dictionary', lambda: tables['Dictionaries'], True, None),
    ('the layers table', lambda: tables['Layers'], True, None),
    ('layout Layout1', lambda: path_of(tables['Layouts'], 'GetObject', 'Layout1', interface='Dictionary'), True, None),
    ('an attribute of the insert', lambda: str(bus.get_object(NAME, insert).GetAttributes(
        dbus_interface=PREFIX + 'BlockReference')[0]), True, None),
    ('group G1', lambda: path_of(tables['Groups'], 'GetObject', 'G1', interface='Dictionary'), None, None),
    ('a line\'s extension dictionary', lambda: str(bus.get_object(NAME, entities['LINE']).GetExtensionDictionary(
        dbus_interface=PREFIX + 'Object')), True, None),
    ('a polyline', lambda: polyline, False, None),
    ('the insert of Tag', lambda: insert, False, None),
    ('block Tag, no longer inserted', record('Blocks', 'Tag'), False, None),
]

answers = []
for what, find, must_refuse, names in targets:
    try:
        path = find()
    except dbus.DBusException as e:
        answers.append((what, 'not reached: %s' % e.get_dbus_message()))
        check(False, '%s could not be reached: %s' % (what, e))
        continue
    try:
        bus.get_object(NAME, path).Delete(dbus_interface=PREFIX + 'Object', timeout=60)
        answers.append((what, 'deleted'))
        check(must_refuse is not True, 'Delete of %s answered success' % what)
        problems = [p for p in audited(what) if p not in baseline]
        check(not problems, 'after Delete of %s ezdxf audits %s' % (what, problems))
    except dbus.DBusException as e:
        answers.append((what, '%s: %s' % (e.get_dbus_name(), e.get_dbus_message())))
        check(must_refuse is not False, 'Delete of %s was refused: %s' % (what, e.get_dbus_message()))
        check(e.get_dbus_name() == FAILED, 'Delete of %s answered %s' % (what, e.get_dbus_name()))
        check(names is None or names in e.get_dbus_message(),
              'Delete of %s was refused without naming %s: %s' % (what, names, e.get_dbus_message()))
        # Refused, it is still there.
        try:
            prop(path, 'Object', 'Handle')
        except dbus.DBusException as gone:
            check(False, 'Delete of %s was refused, yet the object is gone: %s' % (what, gone))
for what, answer in answers:
    print('%-50s %s' % (what, answer))
problems = [p for p in audited('all') if p not in baseline]
check(not problems, 'at the end ezdxf audits %s' % problems)
bus.get_object(NAME, doc).Close({'SaveChanges': dbus.Boolean(False)}, dbus_interface=PREFIX + 'Document', timeout=120)
quit_and_report(app, program)
