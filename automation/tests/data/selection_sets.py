#!/usr/bin/python3
"""A drawing's named selection sets through the bus: made, found by position, filled by window,
crossing, fence, point (in the user's coordinate system), the last entity, all entities with DXF filters, on screen by typing, and
by handles handed over; erased, cleared and deleted. The drawing exported as a page and a DXF
imported into it. Usage: selection_sets.py <vexil> <folder>.
Exits 0 when everything held, else prints what did not and exits 1."""
import os
import stat
import subprocess
import sys

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, DOCS, FAILED, INVALID_ARGS, NAME, PROPS, check, problems, pump, quit_and_report,
                          refused, start_client, wait_until)

SETS = 'org.vexil.Vexil.SelectionSets'
SET = 'org.vexil.Vexil.SelectionSet'


def point(*xyz):
    return dbus.Array([float(v) for v in xyz], signature='d')


def make_drawing(path, ucs_origin=(0, 0, 0)):
    doc = ezdxf.new('R2007')
    doc.header['$UCSORG'] = ucs_origin
    doc.layers.new('A')
    doc.layers.new('B')
    msp = doc.modelspace()
    handles = {
        'left': msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'A'}).dxf.handle,
        'right': msp.add_line((20, 0), (30, 0), dxfattribs={'layer': 'B'}).dxf.handle,
        'circle': msp.add_circle((50, 50), 5, dxfattribs={'layer': 'A'}).dxf.handle,
    }
    doc.saveas(path)
    return handles


def handle(entity):
    """The handle of an entity the set hands out as an object."""
    return bus.get_object(NAME, entity).Get('org.vexil.Vexil.Object', 'Handle', dbus_interface=PROPS)


def same(a, b):
    return int(str(handle(a)), 16) == int(str(b), 16)


def members(selection):
    return sorted(int(str(handle(e)), 16) for e in selection.List())


def handles_of(*names):
    return sorted(int(made[n], 16) for n in names)


vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
made = make_drawing(os.path.join(folder, 'parts.dxf'))
check(make_drawing(os.path.join(folder, 'moved.dxf'), (10, 0, 0)) == made, 'the two drawings differ in handles')
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc_path = docs.Open(os.path.join(folder, 'parts.dxf'), {}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, doc_path), DOC)
doc.Activate()
doc.SendCommand('_ZOOM _E\n', timeout=120)
doc_props = dbus.Interface(bus.get_object(NAME, doc_path), PROPS)
sets_path = doc_props.Get(DOC, 'SelectionSets')
sets = dbus.Interface(bus.get_object(NAME, sets_path), SETS)
sets_props = dbus.Interface(bus.get_object(NAME, sets_path), PROPS)
check(sets_props.Get(SETS, 'Count') == 0, 'a drawing starts with %s selection sets' % sets_props.Get(SETS, 'Count'))

first_path = sets.Add('First')
first = dbus.Interface(bus.get_object(NAME, first_path), SET)
first_props = dbus.Interface(bus.get_object(NAME, first_path), PROPS)
check(first_props.Get(SET, 'Name') == 'First', 'the set is named %s' % first_props.Get(SET, 'Name'))
check(sets_props.Get(SETS, 'Count') == 1, 'Add did not count')
check(sets.Item(dbus.Int32(0)) == first_path, 'Item 0 is not the set made')
refused(lambda: sets.Item(dbus.Int32(3)), INVALID_ARGS, 'a position past the sets')
# A name names one set: taken (in any case), empty and overlong names are refused, making nothing.
for name, what in (('First', 'a taken name'), ('fIRST', 'a taken name in other case'), ('', 'an empty name'),
                   ('x' * (10 << 20), 'a name of 10 MB')):
    refused(lambda: sets.Add(name, timeout=120), INVALID_ARGS, 'Add of %s' % what)
check(sets_props.Get(SETS, 'Count') == 1, 'a refused Add made a set')
second_path = sets.Add('Second')
check(second_path != first_path and sets_props.Get(SETS, 'Count') == 2, 'a second set was not made')

# Window, crossing, with a layer filter, all of a kind, fence, point and last.
first.Select(dbus.Int32(0), {'Point1': point(-1, -1, 0), 'Point2': point(35, 1, 0)})
check(members(first) == handles_of('left', 'right'), 'the window took %s' % members(first))
first.Clear()
check(first_props.Get(SET, 'Count') == 0, 'Clear left members')
layer_a = {'FilterType': dbus.Array([dbus.Int16(8)], signature='n'), 'FilterData': dbus.Array(['A'], signature='v')}
first.Select(dbus.Int32(1), dict(layer_a, Point1=point(5, -1, 0), Point2=point(60, 60, 0)))
check(members(first) == handles_of('left', 'circle'), 'the crossing of layer A took %s' % members(first))
first.Clear()
first.Select(dbus.Int32(5), {'FilterType': dbus.Int16(0), 'FilterData': 'CIRCLE'})
check(members(first) == handles_of('circle'), 'all circles took %s' % members(first))
first.Clear()
# Three codes with one value is no filter: refused, selecting nothing.
refused(lambda: first.Select(dbus.Int32(5), {'FilterType': dbus.Array([dbus.Int16(0), dbus.Int16(8), dbus.Int16(62)],
                                                                     signature='n'),
                                             'FilterData': dbus.Array(['CIRCLE'], signature='v')}),
        INVALID_ARGS, 'a filter of three codes with one value')
check(first_props.Get(SET, 'Count') == 0, 'a refused filter selected')
first.SelectByPolygon(dbus.Int32(2), point(5, -5, 0, 5, 5, 0, 25, 5, 0, 25, -5, 0), {})
check(members(first) == handles_of('left', 'right'), 'the fence took %s' % members(first))
first.Clear()
first.SelectAtPoint(point(5, 0, 0), {})
check(members(first) == handles_of('left'), 'the point took %s' % members(first))
first.Clear()
# Highlight changes nothing and answers.
first.Highlight(True)
# In a drawing whose user coordinate system is moved by (10, 0, 0) the point is taken in it.
moved_path = docs.Open(os.path.join(folder, 'moved.dxf'), {}, timeout=120)
moved_doc = dbus.Interface(bus.get_object(NAME, moved_path), DOC)
moved_doc.Activate()
moved_doc.SendCommand('_ZOOM _E\n', timeout=120)
moved_sets = dbus.Interface(bus.get_object(NAME, dbus.Interface(bus.get_object(NAME, moved_path), PROPS).Get(
    DOC, 'SelectionSets')), SETS)
picked = dbus.Interface(bus.get_object(NAME, moved_sets.Add('Picked')), SET)
picked.SelectAtPoint(point(-5, 0, 0), {})
check(members(picked) == handles_of('left'), 'the point (-5,0) of the moved UCS took %s' % members(picked))
picked.Clear()
picked.SelectAtPoint(point(5, 0, 0), {})
check(members(picked) == [], 'the point (5,0) of the moved UCS, between the lines, took %s' % members(picked))
moved_doc.Close({'SaveChanges': False}, timeout=120)
doc.Activate()
# The last entity whatever a filter says; seven numbers make a fence of two points.
first.Select(dbus.Int32(4), {'FilterType': dbus.Array([dbus.Int16(8)], signature='n'),
                             'FilterData': dbus.Array(['B'], signature='v')})
check(members(first) == handles_of('circle'), 'the last entity through a filter is %s' % members(first))
first.Clear()
first.SelectByPolygon(dbus.Int32(2), point(5, -5, 0, 5, 5, 0, 25), {})
check(members(first) == handles_of('left'), 'the fence of seven numbers took %s' % members(first))
first.Clear()
first.Select(dbus.Int32(4), {})
check(members(first) == handles_of('circle'), 'the last entity is %s' % members(first))
# A mode the member does not know is named as such, not taken for a deleted set.
for member, modes in ((lambda mode: first.Select(dbus.Int32(mode), {}), (2, 6, 9)),
                      (lambda mode: first.SelectByPolygon(dbus.Int32(mode), point(0, 0, 0, 9, 9, 0, 9, 0, 0), {}),
                       (0, 5, 9))):
    for mode in modes:
        try:
            member(mode)
            check(False, 'selection mode %d: no error' % mode)
        except dbus.DBusException as error:
            check(error.get_dbus_name() == FAILED and 'is not a' in error.get_dbus_message()
                  and 'deleted' not in error.get_dbus_message(), 'selection mode %d: %s' % (mode, error))
check(members(first) == handles_of('circle'), 'a refused selection mode changed the set to %s' % members(first))
refused(lambda: first.Select(dbus.Int32(0), {'Point1': 'x,y', 'Point2': dbus.Int32(1)}), INVALID_ARGS,
        'a window corner that is no point')

# Handles handed over and taken out.
first.Clear()
first.AddItems(made['right'])
first.AddItems(dbus.Array([made['left'], made['right']], signature='s'))
check(members(first) == handles_of('left', 'right'), 'AddItems gave %s' % members(first))
check(same(first.Item(dbus.Int32(0)), made['right']), 'the first member is not the first added')
refused(lambda: first.Item(dbus.Int32(2)), INVALID_ARGS, 'a member past the end')
refused(lambda: first.Item(dbus.Int32(-1)), INVALID_ARGS, 'a member before the first')
first.RemoveItems(dbus.Array([made['right']], signature='s'))
check(members(first) == handles_of('left'), 'RemoveItems left %s' % members(first))
refused(lambda: first.RemoveItems(made['left']), INVALID_ARGS, 'RemoveItems of a single handle')
refused(lambda: first.AddItems('FFFFF'), INVALID_ARGS, 'a handle of nothing')
first.Clear()
refused(lambda: first.AddItems(dbus.Array([made['left'], 'FFFFF', made['right']], signature='s')), INVALID_ARGS,
        'an array with a handle of nothing')
check(members(first) == handles_of('left'), 'the entity before a refused one was not kept: %s' % members(first))
# Only entities go into a set: a layer is refused, given as an object or by its handle, and the
# entities before it stay.
layer = doc_props.Get(DOC, 'ActiveLayer')
layer_handle = bus.get_object(NAME, layer).Get('org.vexil.Vexil.Object', 'Handle', dbus_interface=PROPS)
first.Clear()
refused(lambda: first.AddItems(dbus.ObjectPath(layer)), INVALID_ARGS, 'AddItems of a layer')
refused(lambda: first.AddItems(dbus.Array([made['left'], layer_handle], signature='s')), INVALID_ARGS,
        'an array ending in a layer\'s handle')
check(members(first) == handles_of('left'), 'a layer was taken, or the entity before it was not: %s' % members(first))

# The set's entities as a drawing of their own: DXF by the name, DWG refused with the engine's
# reason and the file already there left as it was; no set, no file.
alone = os.path.join(folder, 'alone.dxf')
doc.Wblock(alone, first_path, timeout=120)
written = [e.dxftype() for e in ezdxf.readfile(alone).modelspace()]
check(written == ['LINE'], 'Wblock wrote %s' % written)
kept = os.path.join(folder, 'kept.dwg')
with open(kept, 'w') as f:
    f.write('kept')
refused(lambda: doc.Wblock(kept, first_path, timeout=120), FAILED, 'Wblock to a DWG name')
with open(kept) as f:
    check(f.read() == 'kept', 'the refused Wblock changed the file there')
refused(lambda: doc.Wblock(os.path.join(folder, 'none.dxf'), dbus.ObjectPath('/'), timeout=120), INVALID_ARGS,
        'Wblock of no selection set')
check(not os.path.exists(os.path.join(folder, 'none.dxf')), 'Wblock of no set made a file')
check(members(first) == handles_of('left'), 'Wblock changed the set to %s' % members(first))

# Export: the current layout as a page of the view's size, in the format the extension names;
# what is no format, or no file name, is refused, and a file that cannot be written is left as
# it was.
refused(lambda: doc.Export(os.path.join(folder, 'out'), '', first_path), INVALID_ARGS, 'Export without a format')
refused(lambda: doc.Export('', 'png', first_path), INVALID_ARGS, 'Export without a file name')
refused(lambda: doc.Export(os.path.join(folder, 'out'), 'wmf', first_path), INVALID_ARGS, 'Export to wmf')
check(not os.path.exists(os.path.join(folder, 'out')), 'a refused Export made a file')
signatures = {'pdf': b'%PDF-', 'svg': b'<?xml', 'png': b'\x89PNG', 'bmp': b'BM'}
for extension, signature in signatures.items():
    exported = os.path.join(folder, 'page.' + extension)
    doc.Export(exported, extension.upper() if extension == 'bmp' else extension, first_path, timeout=120)
    with open(exported, 'rb') as f:
        head = f.read(8)
    check(head.startswith(signature), 'Export to %s wrote %r' % (extension, head))
# The picture shows the drawing's lines on white paper, at the size the view has.
size = subprocess.run(['identify', '-format', '%w %h %k', os.path.join(folder, 'page.png')], capture_output=True,
                      text=True).stdout.split()
check(len(size) == 3 and int(size[0]) > 100 and int(size[1]) > 100 and int(size[2]) > 1,
      'the exported PNG is %s (width, height, colours)' % size)
check(subprocess.run(['identify', '-format', '%w %h', os.path.join(folder, 'page.bmp')], capture_output=True,
                     text=True).stdout.split() == size[:2], 'the BMP is not the PNG\'s size')
blocked = os.path.join(folder, 'page.png', 'inside.png')
refused(lambda: doc.Export(blocked, 'png', first_path, timeout=120), FAILED, 'Export into a file as a folder')
# A FIFO, a folder and a device are refused by Export and Wblock as a save refuses them, and stay
# what they were (a reader waiting on the FIFO would otherwise hang, the FIFO gone).
fifo = os.path.join(folder, 'pipe.png')
os.mkfifo(fifo)
os.mkdir(os.path.join(folder, 'folder.png'))
for target in (fifo, os.path.join(folder, 'folder.png'), '/dev/null'):
    reason = refused(lambda: doc.Export(target, 'png', first_path, timeout=120), FAILED, 'Export into %s' % target)
    check(target in reason, 'the refused Export does not name %s: %s' % (target, reason))
    refused(lambda: doc.Wblock(target, first_path, timeout=120), FAILED, 'Wblock into %s' % target)
check(stat.S_ISFIFO(os.lstat(fifo).st_mode), 'the FIFO was replaced')
check(os.path.isdir(os.path.join(folder, 'folder.png')), 'the folder was replaced')
check(stat.S_ISCHR(os.stat('/dev/null').st_mode), '/dev/null was replaced')

# Import: a DXF file's entities join the drawing at the insertion point, scaled about it (checked
# in the drawing saved below); other formats, and files that cannot be read, are refused.
refused(lambda: doc.Import('', point(0, 0, 0), 1.0), INVALID_ARGS, 'Import without a file name')
refused(lambda: doc.Import(alone, dbus.Int32(5), 1.0), INVALID_ARGS, 'Import at no point')
refused(lambda: doc.Import(os.path.join(folder, 'picture.wmf'), point(0, 0, 0), 1.0), INVALID_ARGS, 'Import of wmf')
refused(lambda: doc.Import(os.path.join(folder, 'none.dxf'), point(0, 0, 0), 1.0), FAILED, 'Import of no file')
refused(lambda: doc.Import(alone, point(0, 0, 0), 0.0), FAILED, 'Import at scale 0')
# Coordinates past what a drawing holds (the sum of point and scaled entity, or a scale that
# takes every entity there or to nothing) are refused with nothing added.
model_props = dbus.Interface(bus.get_object(NAME, doc_props.Get(DOC, 'ModelSpace')), PROPS)
before = model_props.Get('org.vexil.Vexil.Block', 'Count')
for at, scale in (((1.7e308, 0, 0), 2.0), ((0, -1.7e308, 0), 1.0), ((0, 0, 0), 1e308), ((0, 0, 0), 1e-300)):
    reason = refused(lambda: doc.Import(alone, point(*at), scale, timeout=120), FAILED,
                     'Import at %s, scale %s' % (at, scale))
    check('alone.dxf' in reason, 'the refused Import at %s, scale %s does not name the file: %s' % (at, scale, reason))
check(model_props.Get('org.vexil.Vexil.Block', 'Count') == before, 'a refused Import added entities')
doc.Import(alone, point(100, 200, 0), 2.0, timeout=120)

# On screen: the user types at the selection prompt.
second = dbus.Interface(bus.get_object(NAME, second_path), SET)
answer = []
second.SelectOnScreen({}, timeout=300, reply_handler=lambda: answer.append(True),
                      error_handler=lambda error: answer.append(error))
pump(1.0)
check(not answer, 'SelectOnScreen answered before the user chose')
doc.SendCommand('W -1,-1 35,1\n', timeout=30)
# Once the window's entities are in, Enter ends the selection (a line end, as a client sends it).
wait_until(lambda: dbus.Interface(bus.get_object(NAME, second_path), PROPS).Get(SET, 'Count') == 2, 30)
doc.SendCommand('\n', timeout=30)
wait_until(lambda: answer, 30)
check(answer == [True], 'SelectOnScreen answered %s' % answer)
check(members(second) == handles_of('left', 'right'), 'the window typed on screen took %s' % members(second))

# Erased: the set's entities go from the drawing, also when one of them was erased meanwhile;
# the set is empty.
bus.get_object(NAME, second.Item(dbus.Int32(0))).Delete(dbus_interface='org.vexil.Vexil.Object')
second.Erase()
check(dbus.Interface(bus.get_object(NAME, second_path), PROPS).Get(SET, 'Count') == 0, 'Erase left members')
target = os.path.join(folder, 'erased.dxf')
doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
left = sorted(e.dxftype() for e in ezdxf.readfile(target).modelspace())
check(left == ['CIRCLE', 'LINE'], 'after Erase the drawing holds %s' % left)
imported = [(tuple(e.dxf.start), tuple(e.dxf.end)) for e in ezdxf.readfile(target).modelspace().query('LINE')]
check(imported == [((100, 200, 0), (120, 200, 0))], 'the imported line is %s' % imported)

# Cancelled, a selection on screen still answers.
answer = []
second.SelectOnScreen({}, timeout=300, reply_handler=lambda: answer.append(True),
                      error_handler=lambda error: answer.append(error))
pump(1.0)
doc.SendCommand('\x1b', timeout=30)
wait_until(lambda: answer, 30)
check(answer == [True], 'SelectOnScreen cancelled answered %s' % answer)

# Deleted: the set leaves the collection; the object answers Failed, Delete again succeeds.
first.Delete()
check(sets_props.Get(SETS, 'Count') == 1, 'Delete did not take the set out')
refused(lambda: first_props.Get(SET, 'Count'), FAILED, 'Count of a deleted set')
first.Delete()
# Once the collection is asked again, the deleted set's object has left the bus; sets added and
# deleted over and over leave no objects behind.
check(sets.List() == [second_path], 'the collection lists %s' % sets.List())
refused(lambda: first_props.Get(SET, 'Count'), 'org.freedesktop.DBus.Error.UnknownObject',
        'a deleted set\'s object the collection dropped')


def set_objects():
    tree = bus.get_object(NAME, '/org/vexil/Vexil/SelectionSet').Introspect(
        dbus_interface='org.freedesktop.DBus.Introspectable')
    return tree.count('<node name=')


objects = set_objects()
for _ in range(20):
    dbus.Interface(bus.get_object(NAME, sets.Add('passing')), SET).Delete()
check(set_objects() <= objects + 1, 'sets added and deleted left %d objects behind' % (set_objects() - objects))
check(sets_props.Get(SETS, 'Count') == 1, 'the sets added and deleted are counted')

# The pickfirst set: a new object each time; it is no set of the collection.
one, two = doc_props.Get(DOC, 'PickfirstSelectionSet'), doc_props.Get(DOC, 'PickfirstSelectionSet')
check(one != two, 'PickfirstSelectionSet gave one object twice')
pickfirst = dbus.Interface(bus.get_object(NAME, one), PROPS)
check(pickfirst.Get(SET, 'Count') == 0, 'nothing is selected, yet the pickfirst set holds %s' % pickfirst.Get(SET, 'Count'))
refused(lambda: doc_props.Get(DOC, 'ActiveSelectionSet'), FAILED, 'ActiveSelectionSet of the pickfirst set')

# Deleted while a selection on screen runs into it, the set goes once the user has ended the
# selection, and the program serves on.
doomed_path = sets.Add('doomed')
doomed = dbus.Interface(bus.get_object(NAME, doomed_path), SET)
answer = []
doomed.SelectOnScreen({}, timeout=300, reply_handler=lambda: answer.append(True),
                      error_handler=lambda error: answer.append(error))
pump(1.0)
doomed.Delete()
doc.SendCommand('W -1,-1 35,1\n', timeout=30)
doc.SendCommand('\n', timeout=30)
wait_until(lambda: answer, 30)
check(answer == [True], 'the selection into a deleted set answered %s' % answer)
refused(lambda: doomed.List(), FAILED, 'List of a set deleted while selecting')

# Closed while a selection on screen waits, the drawing goes: the selection ends, and the
# program serves on.
answer = []
second.SelectOnScreen({}, timeout=300, reply_handler=lambda: answer.append(True),
                      error_handler=lambda error: answer.append(error))
pump(1.0)
check(not answer, 'SelectOnScreen answered before the user chose')

# Closed, the drawing's sets go with it.
doc.Close({'SaveChanges': False}, timeout=120)
wait_until(lambda: answer, 30)
check(len(answer) == 1, 'the selection on screen of a closed drawing answered %s' % answer)
check(app_props.Get(APP, 'Version') != '', 'the program no longer answers after a drawing closed at a selection')
refused(lambda: sets_props.Get(SETS, 'Count'), 'org.freedesktop.DBus.Error.UnknownObject', 'the sets of a closed drawing')
quit_and_report(app, program)
