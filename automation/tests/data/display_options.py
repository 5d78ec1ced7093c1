#!/usr/bin/python3
"""The display options a client sets act on the window at once, as the user sees it: the view
draws its crosshair through the cursor in the colour of the space shown and at the size CursorSize
gives; a sheet shows its paper on grey with a shadow, or without either as the switches say; the
docked command window shows the count of lines DockedVisibleLines gives.
Usage: display_options.py <vexil> <folder>. Exits 0 when everything held, else prints what did
not and exits 1."""
import os
import re
import subprocess

import dbus
from vexil_on_bus import APP, DOC, NAME, PROPS, check, quit_and_report, start_client, wait_until

PREFS = 'org.vexil.Vexil.Preferences'

vexil, folder, bus, program, app, app_props = start_client()
display_path = bus.get_object(NAME, app_props.Get(APP, 'Preferences')).Get(PREFS, 'Display', dbus_interface=PROPS)
display = bus.get_object(NAME, display_path)


def put(member, value):
    display.Set(PREFS + 'Display', member, value, dbus_interface=PROPS)


def bgr(r, g, b):
    """An option's colour (0x00BBGGRR) of the red, green and blue given."""
    return dbus.Int32(r | (g << 8) | (b << 16))


def xdotool(*args):
    return subprocess.run(['xdotool'] + list(args), capture_output=True, text=True).stdout.strip()


shots = [0]


def screenshot():
    shots[0] += 1
    path = os.path.join(folder, 'shot-%d.png' % shots[0])
    subprocess.run(['import', '-window', 'root', path], check=True)
    return path


def box_of(path, colour):
    """The box (x, y, width, height) around the pixels of the colour (rgb(r,g,b)), or None."""
    result = subprocess.run(['convert', path, '-fill', 'black', '+opaque', colour, '-fill', 'white', '-opaque', colour,
                             '-trim', '-format', '%w %h %X %Y', 'info:'], capture_output=True, text=True)
    found = re.match(r'(\d+) (\d+) \+?(-?\d+) \+?(-?\d+)', result.stdout)
    if not found or int(found.group(1)) <= 1 and int(found.group(2)) <= 1:
        return None
    w, h, x, y = (int(v) for v in found.groups())
    return x, y, w, h


def count(path, colour, x, y, w, h):
    """Pixels of the colour (rgb(r,g,b)) in the rectangle."""
    result = subprocess.run(['convert', path, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage', '-fill', 'black',
                             '+opaque', colour, '-fill', 'white', '-opaque', colour, '-format', '%[fx:mean*w*h]',
                             'info:'], capture_output=True, text=True)
    try:
        return int(round(float(result.stdout.strip())))
    except ValueError:
        return 0


# The view, found by a model-space background of its own.
VIEW = 'rgb(40,60,80)'
put('GraphicsWinModelBackgrndColor', bgr(40, 60, 80))
view = None
check(wait_until(lambda: box_of(screenshot(), VIEW) is not None, 60), 'the view never showed its background')
view = box_of(os.path.join(folder, 'shot-%d.png' % shots[0]), VIEW)
if view is None:
    quit_and_report(app, program)
vx, vy, vw, vh = view
cx, cy = vx + vw // 2, vy + vh // 2
main = xdotool('search', '--onlyvisible', '--classname', 'vexil').split('\n')[0]
xdotool('windowfocus', '--sync', main)
xdotool('mousemove', '--sync', str(cx), str(cy))

# The crosshair through the cursor, in model space's colour, across the whole view at 100.
YELLOW, MAGENTA = 'rgb(255,255,0)', 'rgb(255,0,255)'
put('CursorSize', dbus.Int32(100))
put('ModelCrosshairColor', bgr(255, 255, 0))
# Through the mouse at the view's middle: a row and a column of it, beyond the 5 % of the default.
check(wait_until(lambda: count(screenshot(), YELLOW, vx, cy - 1, vw, 3) > vw * 0.8, 20),
      'no yellow crosshair across the view: %d pixels of its row' %
      count(os.path.join(folder, 'shot-%d.png' % shots[0]), YELLOW, vx, cy - 1, vw, 3))
# Another colour shows at once, the mouse kept still.
put('ModelCrosshairColor', bgr(255, 0, 255))
check(wait_until(lambda: count(screenshot(), MAGENTA, cx - 1, vy, 3, vh) > vh * 0.8, 20),
      'the crosshair did not turn magenta at once')
check(count(os.path.join(folder, 'shot-%d.png' % shots[0]), YELLOW, vx, vy, vw, vh) == 0,
      'the yellow crosshair stayed')
# CursorSize 10: the lines span a tenth of the view's larger side, at once.
put('CursorSize', dbus.Int32(10))
span = max(vw, vh) * 0.1
check(wait_until(lambda: 0 < count(screenshot(), MAGENTA, vx, cy - 1, vw, 3) < span * 3 + 12, 20),
      'the crosshair of CursorSize 10 has %d pixels in its row, a tenth of the view is %d' %
      (count(os.path.join(folder, 'shot-%d.png' % shots[0]), MAGENTA, vx, cy - 1, vw, 3), span))

# The docked command window shows 3 lines, then 12: its history in a colour of its own.
HISTORY = 'rgb(0,200,0)'
put('TextWinBackgrndColor', bgr(0, 200, 0))


def history_height():
    box = box_of(screenshot(), HISTORY)
    return box[3] if box else 0


put('DockedVisibleLines', dbus.Int32(3))
check(wait_until(lambda: history_height() > 0, 20), 'the command window shows no history')
three = history_height()
put('DockedVisibleLines', dbus.Int32(12))
check(wait_until(lambda: history_height() > three * 3, 20),
      'the history is %d pixels high for 12 lines, %d for 3' % (history_height(), three))

# The taller command window left the view less room: where it is now.
view = box_of(screenshot(), VIEW)
check(view is not None, 'the view is gone')
if view is None:
    quit_and_report(app, program)
vx, vy, vw, vh = view
cx, cy = vx + vw // 2, vy + vh // 2

# A sheet: its paper (in the sheets' colour) on grey, with its shadow; without the shadow; without
# the paper, the sheets' colour all over.
PAPER, GREY, SHADOW = 'rgb(250,240,200)', 'rgb(128,128,128)', 'rgb(64,64,64)'
put('GraphicsWinLayoutBackgrndColor', bgr(250, 240, 200))
doc = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'ActiveDocument')), DOC)
doc.SendCommand('_TILEMODE 0\n', timeout=120)
xdotool('mousemove', '--sync', str(vx + 2), str(vy + 2))


def sheet(colour):
    return count(screenshot(), colour, vx, vy, vw, vh)


check(wait_until(lambda: sheet(PAPER) > vw * vh // 10 and sheet(GREY) > 100 and sheet(SHADOW) > 20, 30),
      'the sheet does not show its paper on grey with a shadow')
put('LayoutDisplayPaperShadow', False)
check(wait_until(lambda: sheet(SHADOW) == 0 and sheet(GREY) > 100, 20), 'the shadow stays')
put('LayoutDisplayPaperShadow', True)
check(wait_until(lambda: sheet(SHADOW) > 20, 20), 'the shadow does not come back')
put('LayoutDisplayPaper', False)
check(wait_until(lambda: sheet(GREY) == 0 and sheet(SHADOW) == 0 and sheet(PAPER) > vw * vh * 0.9, 20),
      'without the paper the sheet is not its colour all over')
# The crosshair on a sheet takes the sheets' colour.
BLUE = 'rgb(0,0,255)'
put('LayoutCrosshairColor', bgr(0, 0, 255))
put('CursorSize', dbus.Int32(100))
xdotool('mousemove', '--sync', str(cx), str(cy))
check(wait_until(lambda: count(screenshot(), BLUE, vx, cy - 1, vw, 3) > vw * 0.8, 20),
      'no blue crosshair across the sheet')
doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
quit_and_report(app, program)
