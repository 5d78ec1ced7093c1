#!/usr/bin/python3
"""The window layout follows the current profile, as the user sees it: a profile made current
gives the main window the size it had when that profile was last current, also when both
profiles use the same customisation file, and the profile left keeps its own.
Usage: profile_window_layout.py <vexil> <folder>. Exits 0 when everything held, else prints what
did not and exits 1."""
import dbus
from vexil_on_bus import APP, NAME, PROPS, check, quit_and_report, start_client, wait_until

PROFILES = 'org.vexil.Vexil.PreferencesProfiles'

vexil, folder, bus, program, app, app_props = start_client()
profiles_path = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Preferences')), PROPS).Get(
    'org.vexil.Vexil.Preferences', 'Profiles')
profiles = dbus.Interface(bus.get_object(NAME, profiles_path), PROFILES)
profiles_props = dbus.Interface(bus.get_object(NAME, profiles_path), PROPS)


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
