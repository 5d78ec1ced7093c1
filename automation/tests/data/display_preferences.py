#!/usr/bin/python3
"""Display preferences as the user sees them: the model-space background colour of the current
profile is the drawing's background once the view is drawn again; a profile made current gives
the main window the size it had when that profile was last current, also when both profiles use
the same customisation file, and the profile left keeps its own.
Usage: display_preferences.py <vexil> <folder>. Exits 0 when everything held, else prints what
did not and exits 1."""
import os
import re
import subprocess

import dbus
from vexil_on_bus import APP, DOCS, NAME, PROPS, check, quit_and_report, start_client, wait_until

PREFS = 'org.vexil.Vexil.Preferences'
PROFILES = 'org.vexil.Vexil.PreferencesProfiles'

vexil, folder, bus, program, app, app_props = start_client()
prefs = bus.get_object(NAME, app_props.Get(APP, 'Preferences'))
display = bus.get_object(NAME, prefs.Get(PREFS, 'Display', dbus_interface=PROPS))
profiles_path = prefs.Get(PREFS, 'Profiles', dbus_interface=PROPS)
profiles = dbus.Interface(bus.get_object(NAME, profiles_path), PROFILES)
profiles_props = dbus.Interface(bus.get_object(NAME, profiles_path), PROPS)

# A colour no icon is drawn in, stored as 0x00BBGGRR.
RED, GREEN, BLUE = 37, 201, 113
COLOUR = 'rgb(%d,%d,%d)' % (RED, GREEN, BLUE)


def screenshot(name):
    path = os.path.join(folder, name)
    subprocess.run(['import', '-window', 'root', path], check=True)
    return path


def colour_box(path):
    """(width, height) of the box around the pixels of the colour; (0, 0) when there are none."""
    result = subprocess.run(['convert', path, '-fuzz', '3%', '-fill', 'black', '+opaque', COLOUR, '-trim',
                             '-format', '%w %h', 'info:'], capture_output=True, text=True)
    found = re.match(r'(\d+) (\d+)', result.stdout)
    return (int(found.group(1)), int(found.group(2))) if found else (0, 0)


def shows_background(name):
    width, height = colour_box(screenshot(name))
    return width > 200 and height > 200


docs = bus.get_object(NAME, app_props.Get(APP, 'Documents'))
doc = bus.get_object(NAME, docs.Add({}, dbus_interface=DOCS, timeout=120))
check(not shows_background('before.png'), 'the drawing shows the colour before it was chosen')
display.Set(PREFS + 'Display', 'GraphicsWinModelBackgrndColor', dbus.Int32(RED | GREEN << 8 | BLUE << 16),
            dbus_interface=PROPS)
doc.Regen(dbus.Int32(1), dbus_interface='org.vexil.Vexil.Document')
check(wait_until(lambda: shows_background('chosen.png'), 10),
      'the model-space background chosen is not the drawing\'s background (%s)' %
      (colour_box(os.path.join(folder, 'chosen.png')),))
display.Set(PREFS + 'Display', 'GraphicsWinModelBackgrndColor', dbus.Int32(0), dbus_interface=PROPS)
doc.Regen(dbus.Int32(1), dbus_interface='org.vexil.Vexil.Document')
check(wait_until(lambda: not shows_background('black.png'), 10), 'the background stayed after black was chosen')


def size():
    return (int(app_props.Get(APP, 'Width')), int(app_props.Get(APP, 'Height')))


def resize(width, height):
    app_props.Set(APP, 'Width', dbus.Int32(width))
    app_props.Set(APP, 'Height', dbus.Int32(height))
    return wait_until(lambda: size() == (width, height), 10)


first = profiles_props.Get(PROFILES, 'ActiveProfile')
check(resize(700, 500), 'the window did not take 700 x 500 but %s' % (size(),))
profiles.CopyProfile(first, 'Second')
profiles_props.Set(PROFILES, 'ActiveProfile', 'Second')
check(resize(900, 640), 'the window did not take 900 x 640 but %s' % (size(),))

profiles_props.Set(PROFILES, 'ActiveProfile', first)
check(wait_until(lambda: size() == (700, 500), 10),
      'back in the first profile the window is %s, not the 700 x 500 it had there' % (size(),))
profiles_props.Set(PROFILES, 'ActiveProfile', 'Second')
check(wait_until(lambda: size() == (900, 640), 10),
      'back in the second profile the window is %s, not the 900 x 640 it had there' % (size(),))
quit_and_report(app, program)
