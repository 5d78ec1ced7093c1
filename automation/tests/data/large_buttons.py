#!/usr/bin/python3
"""Display preferences switched with the current profile, as the user sees them: a profile whose
display preferences ask for large buttons and another model-space background, made current, shows
the tool bars' icons at once at the large size and the view in its colour; the first profile made
current again shows them small again, on its own background.
Usage: large_buttons.py <vexil> <folder>. Exits 0 when everything held, else prints what did not and
exits 1."""
import os
import re
import subprocess

import dbus
from vexil_on_bus import APP, NAME, PROPS, check, quit_and_report, start_client, wait_until

PROFILES = 'org.vexil.Vexil.PreferencesProfiles'
# The colour the shipped Line icon is drawn in.
LINE_ORANGE = 'rgb(235,130,0)'

vexil, folder, bus, program, app, app_props = start_client()
profiles_path = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Preferences')), PROPS).Get(
    'org.vexil.Vexil.Preferences', 'Profiles')
profiles = dbus.Interface(bus.get_object(NAME, profiles_path), PROFILES)
profiles_props = dbus.Interface(bus.get_object(NAME, profiles_path), PROPS)


def screenshot(name):
    path = os.path.join(folder, name)
    subprocess.run(['import', '-window', 'root', path], check=True)
    return path


def icon_height(path):
    """The height of the box around the Line icon's orange pixels in the top of the screen (the
    tool bars under the menu bar); 0 when there are none."""
    result = subprocess.run(['convert', path, '-crop', 'x160+0+0', '+repage', '-fuzz', '12%', '-fill', 'black',
                             '+opaque', LINE_ORANGE, '-trim', '-format', '%h %w', 'info:'],
                            capture_output=True, text=True)
    found = re.match(r'(\d+) (\d+)', result.stdout)
    return int(found.group(1)) if found and int(found.group(2)) > 1 else 0


def view_colour(path):
    """The colour most of the screen's middle (the drawing's view) shows, as rgb(r,g,b)."""
    result = subprocess.run(['convert', path, '-gravity', 'center', '-crop', '240x240+0+0', '+repage',
                             '-format', '%c', 'histogram:info:-'], capture_output=True, text=True)
    counts = [(int(m.group(1)), 'rgb(%d,%d,%d)' % tuple(int(v) for v in m.group(2, 3, 4)))
              for m in re.finditer(r'(\d+): \((\d+),(\d+),(\d+)', result.stdout)]
    return max(counts)[1] if counts else ''


wait_until(lambda: icon_height(screenshot('small.png')) > 8, 20)
small = icon_height(os.path.join(folder, 'small.png'))
check(small > 8, 'no Line icon under the menu bar (%d pixels high)' % small)
# The profile's model-space background is black.
BLACK, SLATE = 'rgb(0,0,0)', 'rgb(40,60,80)'
check(view_colour(os.path.join(folder, 'small.png')) == BLACK,
      'the view shows %s, not the black of the profile' % view_colour(os.path.join(folder, 'small.png')))

# A copy of the current profile asking for large buttons of 32 pixels.
first = profiles_props.Get(PROFILES, 'ActiveProfile')
exported = os.path.join(folder, 'first.xml')
profiles.ExportProfile(first, exported)
with open(exported) as f:
    text = f.read()
large_text = re.sub(r'(name="UseLargeToolbarsButtons" type="int" value=")0"', r'\g<1>1"', text)
large_text = re.sub(r'(name="LargeToolbarsIconSize" type="int" value=")\d+"', r'\g<1>32"', large_text)
# Colours are kept as 0x00BBGGRR.
large_text = re.sub(r'(name="GraphicsWinModelBackgrndColor" type="int" value=")\d+"', r'\g<1>%d"' % 0x503C28, large_text)
check(large_text.count('value="%d"' % 0x503C28) == 1 and large_text != text,
      'the exported profile holds no tool-bar or background preferences')
large_file = os.path.join(folder, 'large.xml')
with open(large_file, 'w') as f:
    f.write(large_text)
profiles.ImportProfile('Large', large_file, True)

profiles_props.Set(PROFILES, 'ActiveProfile', 'Large')
check(wait_until(lambda: icon_height(screenshot('large.png')) >= small + 8 and
                 view_colour(os.path.join(folder, 'large.png')) == SLATE, 10),
      'the large buttons and the background are not seen: the Line icon is %d pixels high, %d before; '
      'the view shows %s' % (icon_height(os.path.join(folder, 'large.png')), small,
                             view_colour(os.path.join(folder, 'large.png'))))

profiles_props.Set(PROFILES, 'ActiveProfile', first)
check(wait_until(lambda: icon_height(screenshot('small-again.png')) == small and
                 view_colour(os.path.join(folder, 'small-again.png')) == BLACK, 10),
      'back in the first profile the Line icon is %d pixels high, %d before; the view shows %s' %
      (icon_height(os.path.join(folder, 'small-again.png')), small,
       view_colour(os.path.join(folder, 'small-again.png'))))
quit_and_report(app, program)
