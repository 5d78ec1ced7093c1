#!/usr/bin/python3
"""Drives the members that work on a drawing's own records through the bus: the current UCS,
the viewports of model space and of a sheet, purging, auditing, shape files, undo marks and
the application's ZoomPrevious, ZoomCenter, ZoomScaled and StatusId. The drawing is made with ezdxf beforehand and what
Vexil saved is read back with ezdxf. Usage: drawing_members.py <vexil> <folder>. Exits 0 when
everything held, else prints what did not and exits 1."""
import os
import sys

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, DOCS, FAILED, INVALID_ARGS, NAME, PROPS, check, get, problems, quit_and_report,
                          refused, start_vexil)

def same_handle(a, b):
    """Whether a drawing object (its path) or a handle's text stands for the object of handle b."""
    if str(a).startswith('/'):
        a = '' if str(a) == '/' else get(a, 'Object', 'Handle')
    return a != '' and b != '' and int(str(a), 16) == int(str(b), 16)


def make_drawing(path):
    """A drawing with a named UCS, records that nothing uses beside ones in use, and a sheet
    with its own viewport and one viewport into model space."""
    doc = ezdxf.new('R2007')
    ucs = doc.ucs.new('Tilted', dxfattribs={'origin': (5, 5, 0), 'xaxis': (0, 1, 0), 'yaxis': (-1, 0, 0)})
    doc.layers.new('Used')
    doc.layers.new('Unused')
    doc.linetypes.new('Unref', dxfattribs={'description': 'unused', 'pattern': [0.5, 0.25, -0.25]})
    doc.styles.new('Spare', dxfattribs={'font': 'serif.ttf'})
    doc.blocks.new('Lonely').add_line((0, 0), (1, 1))
    doc.blocks.new('Placed').add_circle((0, 0), 1)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'Used'})
    msp.add_blockref('Placed', (20, 20))
    sheet = doc.layout('Layout1')
    sheet.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')
    inner = sheet.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(0, 0), view_height=20)
    overall = [v for v in sheet.query('VIEWPORT') if v.dxf.id == 1][0]
    doc.header['$TEXTSTYLE'] = 'Missing'  # a style the drawing does not have
    doc.saveas(path)
    return {'ucs': ucs.dxf.handle, 'used': doc.layers.get('Used').dxf.handle, 'overall': overall.dxf.handle,
            'inner': inner.dxf.handle, 'active': doc.viewports.get('*Active')[0].dxf.handle}


def saved(doc, folder, name):
    target = os.path.join(folder, name)
    doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
    return ezdxf.readfile(target)


vexil, folder = sys.argv[1], sys.argv[2]
made = make_drawing(os.path.join(folder, 'records.dxf'))
bus = dbus.SessionBus()
program = start_vexil(vexil, bus)
app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
app = dbus.Interface(app_object, APP)
docs = dbus.Interface(bus.get_object(NAME, dbus.Interface(app_object, PROPS).Get(APP, 'Documents')), DOCS)

path = docs.Open(os.path.join(folder, 'records.dxf'), {}, timeout=120)
doc_object = bus.get_object(NAME, path)
doc = dbus.Interface(doc_object, DOC)
props = dbus.Interface(doc_object, PROPS)

# The current UCS: none named, then the record, which brings its origin and axes.
check(props.Get(DOC, 'ActiveUCS') == '/', 'a UCS is current in a new drawing: %s' % props.Get(DOC, 'ActiveUCS'))
props.Set(DOC, 'ActiveUCS', made['ucs'])
check(same_handle(props.Get(DOC, 'ActiveUCS'), made['ucs']), 'ActiveUCS reads %s' % props.Get(DOC, 'ActiveUCS'))
check(doc.GetVariable('UCSNAME') == 'Tilted', 'UCSNAME is %s' % doc.GetVariable('UCSNAME'))
check([float(x) for x in doc.GetVariable('UCSORG')] == [5, 5, 0], 'UCSORG is %s' % doc.GetVariable('UCSORG'))
check([float(x) for x in doc.GetVariable('UCSXDIR')] == [0, 1, 0], 'UCSXDIR is %s' % doc.GetVariable('UCSXDIR'))
refused(lambda: props.Set(DOC, 'ActiveUCS', made['used']), INVALID_ARGS, 'a layer as the UCS')
refused(lambda: props.Set(DOC, 'ActiveUCS', 'FFFFFF'), INVALID_ARGS, 'a handle of nothing as the UCS')

# A drawing whose file names a text style it does not have works in its standard one.
style = props.Get(DOC, 'ActiveTextStyle')
check(style != '/' and get(style, 'TextStyle', 'Name').upper() == 'STANDARD'
      and doc.GetVariable('TEXTSTYLE').upper() == 'STANDARD', 'ActiveTextStyle is %s' % style)

# Model space: its current viewport is the viewport table's record. StatusId asks the active
# drawing.
doc.Activate()
check(props.Get(DOC, 'ActiveSpace') == 1, 'the drawing opened in paper space')
check(same_handle(props.Get(DOC, 'ActiveViewport'), made['active']),
      'ActiveViewport in model space is %s' % props.Get(DOC, 'ActiveViewport'))
check(props.Get(DOC, 'ActivePViewport') == '/', 'model space has a sheet viewport')
check(bool(app.StatusId(made['active'])), 'StatusId of *Active is false')
check(not bool(app.StatusId(made['inner'])), 'StatusId of a sheet viewport in model space is true')
props.Set(DOC, 'ActiveViewport', made['active'])
refused(lambda: props.Set(DOC, 'ActiveViewport', made['inner']), INVALID_ARGS, 'a sheet viewport as ActiveViewport')
check(bool(props.Get(DOC, 'MSpace')), 'MSpace is false in model space')
refused(lambda: props.Set(DOC, 'MSpace', False), FAILED, 'MSpace false in model space')

# The sheet: its own viewport until a viewport is worked in, and back.
props.Set(DOC, 'ActiveSpace', dbus.Int32(0))
props.Set(DOC, 'MSpace', False)
check(not bool(props.Get(DOC, 'MSpace')), 'MSpace is true on the sheet itself')
check(same_handle(props.Get(DOC, 'ActivePViewport'), made['overall']),
      'the sheet\'s current viewport is %s, not its own' % props.Get(DOC, 'ActivePViewport'))
props.Set(DOC, 'MSpace', True)
check(bool(props.Get(DOC, 'MSpace')), 'MSpace true did not take')
check(same_handle(props.Get(DOC, 'ActivePViewport'), made['inner']),
      'MSpace true made %s current' % props.Get(DOC, 'ActivePViewport'))
check(bool(app.StatusId(made['inner'])), 'StatusId of the viewport worked in is false')
props.Set(DOC, 'MSpace', False)
check(same_handle(props.Get(DOC, 'ActivePViewport'), made['overall']), 'MSpace false did not go back to the sheet')
props.Set(DOC, 'ActivePViewport', made['inner'])
check(bool(props.Get(DOC, 'MSpace')), 'ActivePViewport on a viewport of the sheet leaves MSpace false')
refused(lambda: props.Set(DOC, 'ActivePViewport', made['used']), INVALID_ARGS, 'a layer as ActivePViewport')
# ActiveViewport on a sheet sets the sheet's current viewport, one of its own.
props.Set(DOC, 'MSpace', False)
props.Set(DOC, 'ActiveViewport', made['inner'])
check(same_handle(props.Get(DOC, 'ActivePViewport'), made['inner']),
      'ActiveViewport on the sheet made %s current' % props.Get(DOC, 'ActivePViewport'))
check(bool(props.Get(DOC, 'MSpace')), 'ActiveViewport on a viewport of the sheet leaves MSpace false')
refused(lambda: props.Set(DOC, 'ActiveViewport', made['active']), INVALID_ARGS, 'a model viewport made current on a sheet')
refused(lambda: app.StatusId(''), INVALID_ARGS, 'StatusId of no handle')
props.Set(DOC, 'ActiveSpace', dbus.Int32(1))
# No third space: the refusal leaves TILEMODE as it was.
refused(lambda: props.Set(DOC, 'ActiveSpace', dbus.Int32(2)), INVALID_ARGS, 'ActiveSpace 2')
check(doc.GetVariable('TILEMODE') == 1, 'a refused ActiveSpace changed TILEMODE to %s' % doc.GetVariable('TILEMODE'))
# The document is its own database: the same collections answer through either.
check(props.Get(DOC, 'Database') == path, 'Database is %s, not the document' % props.Get(DOC, 'Database'))
check(get(props.Get(DOC, 'Database'), 'Document', 'Layers') == props.Get(DOC, 'Layers'), 'Database gives other layers')

# Auditing a sound drawing changes nothing and answers.
doc.AuditInfo(True)
doc.AuditInfo(False)
# Regenerating: the active viewport or all of them, and no third choice.
doc.Regen(dbus.Int32(0))
doc.Regen(dbus.Int32(1))
refused(lambda: doc.Regen(dbus.Int32(2)), INVALID_ARGS, 'Regen 2')

# Purging erases what nothing uses and keeps what is used.
doc.PurgeAll()
# Shape files (after purging, which would take an unused one out again): found, or refused;
# one record per file whatever the count of loads.
refused(lambda: doc.LoadShapeFile(''), INVALID_ARGS, 'a shape file without a name')
# Shape files by their full name, or by a name alone looked up in the support folders.
shape_folder = os.path.join(folder, 'shapes')
os.makedirs(shape_folder)
prefs_files = bus.get_object(NAME, bus.get_object(NAME, dbus.Interface(app_object, PROPS).Get(APP, 'Preferences')).Get(
    'org.vexil.Vexil.Preferences', 'Files', dbus_interface=PROPS))
support = str(prefs_files.Get('org.vexil.Vexil.PreferencesFiles', 'SupportPath', dbus_interface=PROPS))
prefs_files.Set('org.vexil.Vexil.PreferencesFiles', 'SupportPath', support + ';' + shape_folder, dbus_interface=PROPS)
refused(lambda: doc.LoadShapeFile('none.shx'), INVALID_ARGS, 'a shape file that is not there')
shapes = os.path.join(shape_folder, 'marks.shx')
with open(shapes, 'wb') as f:
    f.write(b'\0' * 16)
other = os.path.join(folder, 'other.txt')
with open(other, 'wb') as f:
    f.write(b'\0' * 16)
os.makedirs(os.path.join(folder, 'folder.shx'))
for name, what in ((os.path.join('shapes', 'marks.shx'), 'a name relative to the program\'s folder'),
                   (os.path.join(folder, 'none.shx'), 'a full name of no file'), (other, 'a file that is no shape file'),
                   (os.path.join(folder, 'folder.shx'), 'a folder')):
    refused(lambda: doc.LoadShapeFile(name), INVALID_ARGS, what)
doc.LoadShapeFile(shapes)
doc.LoadShapeFile('marks.shx')
doc.LoadShapeFile(os.path.join(shape_folder, '..', 'shapes', 'marks.shx'))

result = saved(doc, folder, 'purged.dxf')
layers = sorted(l.dxf.name for l in result.layers)
check('Used' in layers and 'Unused' not in layers and '0' in layers, 'layers after PurgeAll: %s' % layers)
linetypes = sorted(l.dxf.name.upper() for l in result.linetypes)
check('UNREF' not in linetypes and 'CONTINUOUS' in linetypes, 'line types after PurgeAll: %s' % linetypes)
styles = [(s.dxf.name, s.dxf.flags & 1, s.dxf.font) for s in result.styles]
check('Spare' not in [s[0] for s in styles], 'text styles after PurgeAll: %s' % styles)
check([s for s in styles if s[1]] == [('marks', 1, shapes)], 'shape file records: %s' % styles)
blocks = [b.name for b in result.blocks]
check('Placed' in blocks and 'Lonely' not in blocks, 'blocks after PurgeAll: %s' % blocks)
check(result.header['$UCSNAME'] == 'Tilted', 'the UCS saved is %s' % result.header['$UCSNAME'])
doc.Close({'SaveChanges': False}, timeout=120)

# Undo marks: what ran between them goes with one U.
marked = dbus.Interface(bus.get_object(NAME, docs.Add({}, timeout=120)), DOC)
marked.SendCommand('_LINE 0,0 10,0 \n', timeout=120)
marked.StartUndoMark()
marked.SendCommand('_LINE 0,5 10,5 \n', timeout=120)
marked.SendCommand('_CIRCLE 5,5 2\n', timeout=120)
marked.EndUndoMark()
marked.SendCommand('_U\n', timeout=120)
left = [(e.dxftype(), tuple(round(c) for c in e.dxf.start)) for e in saved(marked, folder, 'marked.dxf').modelspace()]
check(left == [('LINE', (0, 0, 0))], 'after U of the marked commands: %s' % left)

# ZoomPrevious goes back to the view before the newest zoom; the drawing keeps the view. The
# zooms work on the active drawing.
marked.Activate()
app.ZoomWindow(dbus.Array([0.0, 0.0, 0.0], signature='d'), dbus.Array([10.0, 10.0, 0.0], signature='d'))
app.ZoomWindow(dbus.Array([100.0, 100.0, 0.0], signature='d'), dbus.Array([120.0, 120.0, 0.0], signature='d'))
center = saved(marked, folder, 'zoomed.dxf').viewports.get('*Active')[0].dxf.center
check((round(center[0]), round(center[1])) == (110, 110), 'the zoomed view saved is centred on %s' % (center,))
check(bool(app.ZoomPrevious()), 'ZoomPrevious found no view')
center = saved(marked, folder, 'previous.dxf').viewports.get('*Active')[0].dxf.center
check((round(center[0]), round(center[1])) == (5, 5), 'ZoomPrevious went to a view centred on %s' % (center,))

# ZoomCenter shows the height given around the point; an absolute ZoomScaled divides the height
# shown by the scale and keeps the centre. Relative scales are not offered; other types are
# refused. Neither refusal moves the view.
check(bool(app.ZoomCenter(dbus.Array([50.0, 60.0, 0.0], signature='d'), 40.0)), 'ZoomCenter did not zoom')
active = saved(marked, folder, 'centred.dxf').viewports.get('*Active')[0].dxf
check((round(active.center[0], 6), round(active.center[1], 6), round(active.height, 6)) == (50, 60, 40),
      'ZoomCenter showed %s high %s' % (active.center, active.height))
check(bool(app.ZoomScaled(2.0, 0)), 'ZoomScaled did not zoom')
refused(lambda: app.ZoomScaled(2.0, 1), 'org.freedesktop.DBus.Error.NotSupported', 'a relative ZoomScaled')
refused(lambda: app.ZoomScaled(2.0, 7), INVALID_ARGS, 'ZoomScaled of type 7')
active = saved(marked, folder, 'scaled.dxf').viewports.get('*Active')[0].dxf
check((round(active.center[0], 6), round(active.center[1], 6), round(active.height, 6)) == (50, 60, 20),
      'ZoomScaled showed %s high %s' % (active.center, active.height))

marked.Close({'SaveChanges': False}, timeout=120)

quit_and_report(app, program)
