#!/usr/bin/python3
"""ERASE of the only user of a layer, line type, text style or block; the record, now unused, is
deleted over the bus; OOPS and U then must not bring back an entity that names the deleted
record: OOPS leaves it erased, and U takes the Delete back before the erase. After each, the
drawing saved is one ezdxf reads and audits without a dangling name. Usage: oops_after_delete.py
<vexil> <folder>. Prints ok, or what did not hold and exits 1."""
import os

import dbus
import ezdxf
from ezdxf import recover
from vexil_on_bus import APP, NAME, check, get, quit_and_report, start_client

PREFIX = 'org.vexil.Vexil.'


def call(path, interface, member, *args, bus=None):
    """A member of the object at path, with time for a busy machine."""
    return getattr(bus.get_object(NAME, path), member)(*args, dbus_interface=PREFIX + interface, timeout=120)


def drawing(kind, path):
    """A drawing whose one entity alone uses the record named USED of the kind."""
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    if kind == 'Layers':
        doc.layers.new('USED')
        msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'USED'})
    elif kind == 'Linetypes':
        doc.linetypes.add('USED', pattern=[0.75, 0.5, -0.25])
        msp.add_line((0, 0), (10, 0), dxfattribs={'linetype': 'USED'})
    elif kind == 'TextStyles':
        doc.styles.new('USED', dxfattribs={'font': 'txt'})
        msp.add_text('styled', dxfattribs={'insert': (2, 2), 'height': 1, 'style': 'USED'})
    else:
        doc.blocks.new('USED').add_circle((0, 0), 1)
        msp.add_blockref('USED', (5, 5))
    doc.saveas(path)


def saved_problems(doc, path):
    """Saves the drawing as DXF and has ezdxf audit it: the errors it finds."""
    call(doc, 'Document', 'SaveAs', path, {'SaveAsType': dbus.Int32(37)}, bus=bus)
    try:
        read, auditor = recover.readfile(path)
        return [str(e.message) for e in read.audit().errors]
    except Exception as e:  # noqa: BLE001 -- a file ezdxf cannot read is the finding
        return ['ezdxf cannot read it: %s' % e]


vexil, folder, bus, program, app, app_props = start_client()
docs = app_props.Get(APP, 'Documents')
for kind in ('Layers', 'Linetypes', 'TextStyles', 'Blocks'):
    for undo in ('_OOPS', '_U'):
        made = os.path.join(folder, '%s%s.dxf' % (kind, undo))
        drawing(kind, made)
        doc = str(call(docs, 'Documents', 'Open', made, {}, bus=bus))
        model = get(doc, 'Document', 'ModelSpace', bus)
        call(doc, 'Document', 'SendCommand', '_ERASE\nALL\n\n', bus=bus)
        check(get(model, 'Block', 'Count', bus) == 0, '%s: ERASE ALL left entities' % kind)
        record = call(get(doc, 'Document', kind, bus), 'Collection', 'Item', 'USED', bus=bus)
        try:
            call(record, 'Object', 'Delete', bus=bus)
        except dbus.DBusException as e:
            # Refusing the Delete is sound too; then nothing can dangle.
            print('%s: Delete refused: %s' % (kind, e.get_dbus_message()))
        call(doc, 'Document', 'SendCommand', undo + '\n', bus=bus)
        problems = saved_problems(doc, os.path.join(folder, '%s%s-saved.dxf' % (kind, undo)))
        check(not problems, '%s, %s after the Delete: the saved drawing has %s' % (kind, undo, problems))
        if undo == '_U':
            # U took back the Delete alone: the record is there again, the entity still erased.
            check(get(model, 'Block', 'Count', bus) == 0, '%s: one U took back more than the Delete' % kind)
            call(doc, 'Document', 'SendCommand', '_U\n', bus=bus)
            check(get(model, 'Block', 'Count', bus) == 1, '%s: the second U did not bring back the erase' % kind)
            problems = saved_problems(doc, os.path.join(folder, '%s%s-again.dxf' % (kind, undo)))
            check(not problems, '%s after two U: the saved drawing has %s' % (kind, problems))
        else:
            check(get(model, 'Block', 'Count', bus) == 0, '%s: OOPS brought back what uses the deleted record' % kind)
        call(doc, 'Document', 'Close', {'SaveChanges': dbus.Boolean(False)}, bus=bus)
quit_and_report(app, program)
