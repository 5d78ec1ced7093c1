#!/usr/bin/python3
"""Large tool-bar buttons switched with the current profile, as the user sees them: a profile whose
display preferences ask for large buttons, made current, shows the tool bars' icons at once at the
large size; the first profile made current again shows them small again.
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


wait_until(lambda: icon_height(screenshot('small.png')) > 8, 20)
small = icon_height(os.path.join(folder, 'small.png'))
check(small > 8, 'no Line icon under the menu bar (%d pixels high)' % small)

# A copy of the current profile asking for large buttons of 32 pixels.
first = profiles_props.Get(PROFILES, 'ActiveProfile')
exported = os.path.join(folder, 'first.xml')
profiles.ExportProfile(first, exported)
with open(exported) as f:
    text = f.read()
large_text = re.sub(r'(name="UseLargeToolbarsButtons" type="int" value=")0"', r'\g<1>1"', text)
large_text = re.sub(r'(name="LargeToolbarsIconSize" type="int" value=")\d+"', r'\g<1>32"', large_text)
check(large_text != text, 'the exported profile holds no tool-bar preferences')
large_file = os.path.join(folder, 'large.xml')
with open(large_file, 'w') as f:
    f.write(large_text)
profiles.ImportProfile('Large', large_file, True)

profiles_props.Set(PROFILES, 'ActiveProfile', 'Large')
check(wait_until(lambda: icon_height(screenshot('large.png')) >= small + 8, 10),
      'the large buttons are not seen: the Line icon is %d pixels high, %d before' %
      (icon_height(os.path.join(folder, 'large.png')), small))

profiles_props.Set(PROFILES, 'ActiveProfile', first)
check(wait_until(lambda: icon_height(screenshot('small-again.png')) == small, 10),
      'back in the first profile the Line icon is %d pixels high, %d before' %
      (icon_height(os.path.join(folder, 'small-again.png')), small))
quit_and_report(app, program)
