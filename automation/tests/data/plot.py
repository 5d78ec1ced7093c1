#!/usr/bin/python3
"""Plots through a document's plot object: its options, the list of layouts to plot, plots to
files and to the layouts' devices, and the failures a client meets (a layout that is not there,
a drawing that is not active, a preview during batch progress). Usage: plot.py <vexil> <folder>.
Exits 0 when everything held, else prints what did not and exits 1."""
import os
import sys

import subprocess

import dbus
import ezdxf
from dbus.mainloop.glib import DBusGMainLoop
from vexil_on_bus import (APP, DOC, DOCS, FAILED, INVALID_ARGS, NAME, PROPS, check, problems, quit_and_report,
                          pump, refused, start_vexil, wait_until)

PLOT = 'org.vexil.Vexil.Plot'


def make_drawing(path):
    """Model space with a rectangle of lines; a sheet set up for the PDF writer and one for a
    printer that is nowhere."""
    doc = ezdxf.new('R2007')
    msp = doc.modelspace()
    msp.dxf_layout.dxf.plot_configuration_file = 'DWG to PDF.pc3'
    nowhere = doc.layouts.new('Nowhere Printer')
    nowhere.page_setup(size=(297, 210), margins=(5, 5, 5, 5), units='mm', device='Printer 4711')
    for a, b in (((0, 0), (100, 0)), ((100, 0), (100, 50)), ((100, 50), (0, 50)), ((0, 50), (0, 0))):
        msp.add_line(a, b)
    sheet = doc.layout('Layout1')
    sheet.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')
    sheet.add_line((10, 10), (200, 100))
    doc.saveas(path)


def is_pdf(path):
    try:
        with open(path, 'rb') as f:
            return f.read(5) == b'%PDF-'
    except OSError:
        return False


def fresh(path):
    if os.path.exists(path):
        os.remove(path)
    return path


vexil, folder = sys.argv[1], sys.argv[2]
drawing = os.path.join(folder, 'house.dxf')
make_drawing(drawing)
DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
program = start_vexil(vexil, bus)
app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
app = dbus.Interface(app_object, APP)
docs = dbus.Interface(bus.get_object(NAME, dbus.Interface(app_object, PROPS).Get(APP, 'Documents')), DOCS)
doc_path = docs.Open(drawing, {}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, doc_path), DOC)
doc.Activate()
plot_path = dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'Plot')
check(plot_path == dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'Plot'),
      'the document hands out a new plot object each time')
plot_object = bus.get_object(NAME, plot_path)
plot = dbus.Interface(plot_object, PLOT)
props = dbus.Interface(plot_object, PROPS)

# Options as a new plot object has them, and what they refuse.
check(bool(props.Get(PLOT, 'QuietErrorMode')), 'a new plot object is not quiet')
check(props.Get(PLOT, 'NumberOfCopies') == 1, 'a new plot object has %s copies' % props.Get(PLOT, 'NumberOfCopies'))
check(not bool(props.Get(PLOT, 'BatchPlotProgress')), 'a new plot object has batch progress set')
props.Set(PLOT, 'NumberOfCopies', dbus.Int32(2))
refused(lambda: props.Set(PLOT, 'NumberOfCopies', dbus.Int32(0)), INVALID_ARGS, 'no copies')
check(props.Get(PLOT, 'NumberOfCopies') == 2, 'a refused number of copies changed it')
plot.StartBatchMode(dbus.Int32(5))
check(props.Get(PLOT, 'Application') == '/org/vexil/Vexil/Application', 'Application is %s' % props.Get(PLOT, 'Application'))

# An omitted plotConfig with nothing listed is refused; an empty value is the current layout
# (model space, a rectangle of lines).
current = os.path.join(folder, 'current.pdf')
refused(lambda: plot.PlotToFile(fresh(current), {}, timeout=120), INVALID_ARGS, 'PlotToFile without plotConfig')
check(not os.path.exists(current), 'a refused plot wrote its file')
check(bool(plot.PlotToFile(current, {'plotConfig': dbus.Array([], signature='v')}, timeout=120)),
      'PlotToFile of the current layout answered no success')
check(is_pdf(current), 'the current layout was not plotted to %s' % current)

# A layout named by plotConfig.
sheet = os.path.join(folder, 'sheet.pdf')
check(bool(plot.PlotToFile(fresh(sheet), {'plotConfig': 'Layout1'}, timeout=120)), 'PlotToFile of Layout1 failed')
check(is_pdf(sheet), 'Layout1 was not plotted')

# The list: refused shapes leave it empty; one missing name fails the call after the first
# layout went out; the next call goes on from the missing name without plotting the first again.
refused(lambda: plot.SetLayoutsToPlot('Model'), INVALID_ARGS, 'a single text as the list')
refused(lambda: plot.SetLayoutsToPlot(dbus.Array(['Model'], signature='v')), INVALID_ARGS, 'an array of variants')
listed = os.path.join(folder, 'listed.pdf')
plot.SetLayoutsToPlot(dbus.Array(['Model', 'Nowhere', 'Layout1'], signature='s'))
refused(lambda: plot.PlotToFile(fresh(listed), {'plotConfig': 'Layout1'}, timeout=120), FAILED,
        'a list with a layout that is not there')
check(is_pdf(listed), 'the first layout of the list did not go out before the failure')
refused(lambda: plot.PlotToFile(fresh(listed), {}, timeout=120), FAILED, 'the kept list plotted again')
check(not os.path.exists(listed), 'the layout plotted before the failure was plotted again')
plot.SetLayoutsToPlot(dbus.Array([], signature='s'))

# A device the system does not have is named in the failure.
try:
    plot.PlotToFile(fresh(listed), {'plotConfig': 'Nowhere Printer'}, timeout=120)
    problems.append('a layout set up for a missing printer was plotted')
except dbus.DBusException as error:
    check(error.get_dbus_name() == FAILED and 'Printer 4711' in str(error), 'a missing printer: %s' % error)

# To the devices: the sheet's PDF writer writes beside the drawing; the list is emptied.
beside = fresh(os.path.join(folder, 'house.pdf'))
plot.SetLayoutsToPlot(dbus.Array(['Layout1'], signature='s'))
check(bool(plot.PlotToDevice({}, timeout=120)), 'PlotToDevice of Layout1 failed')
check(is_pdf(beside), 'the PDF writer did not write %s' % beside)
refused(lambda: plot.PlotToDevice({}, timeout=120), INVALID_ARGS, 'the list was not emptied by the plot')

# A preview while batch progress is set fails; plotting a drawing that is not active fails and
# does not activate it.
props.Set(PLOT, 'BatchPlotProgress', True)
refused(lambda: plot.DisplayPlotPreview(dbus.Int32(1), timeout=120), FAILED, 'a preview during batch progress')
other = dbus.Interface(bus.get_object(NAME, docs.Add({}, timeout=120)), DOC)
other.Activate()
refused(lambda: plot.PlotToFile(fresh(current), {'plotConfig': 'Model'}, timeout=120), FAILED,
        'a plot of a drawing that is not active')
check(not os.path.exists(current), 'a plot of an inactive drawing wrote its file')
check(not bool(dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'Active')),
      'a refused plot activated its drawing')

# A preview makes its drawing the active one first; it ends with success once it has been shown
# (closed by the user when it stays open).
def preview_window():
    return subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', 'Print Preview'], capture_output=True,
                          text=True).stdout.strip().split('\n')[0]


props.Set(PLOT, 'BatchPlotProgress', False)
check(not bool(dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'Active')), 'the drawing is active')
answer = []
plot.DisplayPlotPreview(dbus.Int32(2), timeout=120, reply_handler=lambda: answer.append(True),
                        error_handler=lambda error: answer.append(error))
wait_until(lambda: answer or preview_window(), 60)
if not answer and preview_window():
    subprocess.run(['xdotool', 'windowfocus', '--sync', preview_window(), 'key', 'Escape'], capture_output=True)
wait_until(lambda: answer, 60)
check(answer == [True], 'the preview answered %s' % answer)
check(bool(dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'Active')),
      'the preview did not make its drawing active')

# Closed, the drawing's plot object goes with it.
doc.Close({'SaveChanges': False}, timeout=120)
try:
    props.Get(PLOT, 'NumberOfCopies')
    problems.append('the plot object of a closed drawing still answers')
except dbus.DBusException:
    pass
quit_and_report(app, program)
