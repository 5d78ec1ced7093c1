#!/usr/bin/python3
"""Every member of every interface the introspection files declare, called on one running
program the way a careless or hostile client would: with too few and too many arguments, with
each argument of a wrong type, and (members that neither end, wait for the user nor write
files) with empty, huge, deeply nested and non-finite values of the right type; every writable
property set likewise. The program must answer each call (an error is an answer), stay up, serve
a second client after each interface and end normally when told to. Objects are found by
walking the object properties and collections from the application.
Usage: sweep.py <vexil> <folder>. Exits 0 when everything held, else prints what did not and
exits 1."""
import math
import os
import time
import xml.etree.ElementTree as ElementTree

import dbus
from vexil_on_bus import APP, APP_PATH, DOCS, NAME, PROPS, check, quit_and_report, start_client

PREFIX = 'org.vexil.Vexil.'
NO_REPLY = 'org.freedesktop.DBus.Error.NoReply'
# Members whose sound calls end the program or a drawing, wait for the user, run commands or
# write files named by the caller: they get the wrong shapes only.
GENTLE = ('Quit', 'Close', 'SendCommand', 'PostCommand', 'Eval', 'RunMacro', 'Save', 'SaveAs', 'Export',
          'Wblock', 'PlotToFile', 'PlotToDevice', 'DisplayPlotPreview', 'ExportProfile', 'SaveObject', 'Import',
          'SelectOnScreen', 'GetPoint', 'GetString', 'GetInteger', 'GetReal', 'GetAngle', 'GetCorner',
          'GetDistance', 'GetEntity', 'GetKeyword', 'GetOrientation', 'GetSubEntity', 'Prompt', 'Open',
          'Add', 'New', 'LoadArx', 'LoadDVB', 'Load', 'Save', 'CopyProfile', 'ImportProfile', 'DeleteProfile',
          'RenameProfile', 'ResetProfile', 'SetAllDefaults', 'Delete', 'Erase', 'Clear', 'Purge', 'PurgeAll',
          'Activate', 'Visible', 'ActiveProfile', 'ActiveDocument', 'WindowState')
SWEEP_SECONDS = 240


def interfaces(folder):
    """{interface name: (methods [(name, [in types])], properties [(name, type, writable)])}."""
    found = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.xml'):
            continue
        for interface in ElementTree.parse(os.path.join(folder, name)).getroot().iter('interface'):
            methods = [(m.get('name'), [a.get('type') for a in m.iter('arg') if a.get('direction', 'in') == 'in'])
                       for m in interface.iter('method')]
            props = [(p.get('name'), p.get('type'), 'write' in p.get('access', '')) for p in interface.iter('property')]
            found[interface.get('name')] = (methods, props)
    return found


def introspected(bus, path):
    try:
        text = bus.get_object(NAME, path).Introspect(dbus_interface='org.freedesktop.DBus.Introspectable', timeout=30)
        return [i.get('name') for i in ElementTree.fromstring(str(text)).iter('interface')
                if i.get('name', '').startswith(PREFIX)]
    except dbus.DBusException:
        return []


def paths_below(bus, path, declared):
    """Object paths a member of the object at path gives without side effects: its object
    properties and the first items of its collections."""
    below = []
    for interface in introspected(bus, path):
        methods, props = declared.get(interface, ([], []))
        for (prop, kind, _) in props:
            if kind == 'o':
                try:
                    below.append(str(bus.get_object(NAME, path).Get(interface, prop, dbus_interface=PROPS, timeout=30)))
                except dbus.DBusException:
                    pass
        for (method, ins) in methods:
            if method == 'Item' and ins == ['v']:
                for index in (0, 1):
                    try:
                        below.append(str(getattr(bus.get_object(NAME, path), 'Item')(
                            dbus.Int32(index), dbus_interface=interface, timeout=30)))
                    except dbus.DBusException:
                        pass
    return [p for p in below if p.startswith('/')]


def good(kind):
    if kind.startswith('a') and kind not in ('a{sv}', 'ad'):
        return dbus.Array([], signature=kind[1:])
    return {'s': dbus.String(''), 'i': dbus.Int32(0), 'n': dbus.Int16(0), 'b': dbus.Boolean(False),
            'd': dbus.Double(0.0), 'o': dbus.ObjectPath('/'), 'v': dbus.Int32(0, variant_level=1),
            'a{sv}': dbus.Dictionary({}, signature='sv'), 'as': dbus.Array([], signature='s'),
            'av': dbus.Array([], signature='v'), 'ao': dbus.Array([], signature='o'),
            'ad': dbus.Array([0.0, 0.0, 0.0], signature='d')}.get(kind, dbus.Int32(0))


def wrong(kind):
    """A value of another type than kind."""
    return dbus.Int32(7) if kind in ('s', 'o', 'd', 'b', 'v', 'n') or kind.startswith('a') else dbus.String('x')


def nested(depth):
    value = dbus.Array([dbus.Double(1.0)], signature='d', variant_level=1)
    for _ in range(depth):
        value = dbus.Array([value], signature='v', variant_level=1)
    return value


def hostile(kind):
    """Values of the right type that no member should take on trust."""
    if kind == 's':
        return [dbus.String(''), dbus.String('x' * (1024 * 1024)), dbus.String(ESCAPING),
                dbus.String('\u00e9\U0001f600' * 1000)]
    if kind in ('i', 'n'):
        big = 32767 if kind == 'n' else 2147483647
        maker = dbus.Int16 if kind == 'n' else dbus.Int32
        return [maker(big), maker(-big - 1), maker(-1)]
    if kind == 'd':
        return [dbus.Double(float('nan')), dbus.Double(float('inf')), dbus.Double(-float('inf')),
                dbus.Double(1e308), dbus.Double(-0.0)]
    if kind == 'b':
        return [dbus.Boolean(True)]
    if kind == 'o':
        return [dbus.ObjectPath('/org/vexil/Vexil/Nothing/1'), dbus.ObjectPath(APP_PATH)]
    if kind == 'v':
        return [dbus.Array([], signature='v', variant_level=1), nested(20),
                dbus.Array([dbus.Double(float('nan'))] * 3, signature='d', variant_level=1),
                dbus.Array([dbus.Array([1.0, 2.0], signature='d'), dbus.Array([1.0], signature='d')], signature='ad',
                           variant_level=1),
                dbus.String('y' * 65536, variant_level=1), dbus.Int64(2 ** 62, variant_level=1),
                dbus.Struct((dbus.Int32(1), dbus.String('s')), variant_level=1)]
    if kind == 'a{sv}':
        return [dbus.Dictionary({'': dbus.String('', variant_level=1), 'Unknown': nested(20)}, signature='sv')]
    if kind in ('as', 'av', 'ao', 'an'):
        return [dbus.Array([], signature=kind[1:])]
    if kind == 'ad':
        return [dbus.Array([], signature='d'), dbus.Array([float('nan')] * 3, signature='d'),
                dbus.Array([1e308] * 65536, signature='d')]
    return []


vexil, folder, bus, program, app, app_props = start_client()
# A name that climbs out of the folders it is looked up in, into the test's own home.
ESCAPING = os.path.join(folder, 'a', '..', '..', '..', 'escaped-by-the-sweep')
declared = interfaces(os.path.join(os.path.dirname(os.path.abspath(vexil)), '..', 'share', 'dbus-1', 'interfaces'))
check(len(declared) >= 20, 'only %d interfaces were found' % len(declared))
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
docs.Add({}, timeout=120)

other = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
other_props = dbus.Interface(other.get_object(NAME, APP_PATH), PROPS)

# One object of each interface, found from the application.
objects = {}
queue = [APP_PATH]
seen = set()
while queue and len(seen) < 300:
    path = queue.pop(0)
    if path in seen:
        continue
    seen.add(path)
    for interface in introspected(bus, path):
        objects.setdefault(interface, path)
    queue.extend(paths_below(bus, path, declared))

calls = 0
deadline = time.time() + SWEEP_SECONDS


def call(path, interface, member, signature, args):
    """One call; a problem when it is not answered (an error is an answer)."""
    global calls
    calls += 1
    try:
        bus.call_blocking(NAME, path, interface, member, signature, args, timeout=30)
    except dbus.DBusException as error:
        check(error.get_dbus_name() != NO_REPLY, '%s.%s(%s) had no answer: %s' % (interface, member, signature, error))
    except (TypeError, ValueError, OverflowError):
        pass  # a value the client library cannot send


for interface in sorted(objects):
    if time.time() > deadline:
        check(False, 'the sweep took more than %d s' % SWEEP_SECONDS)
        break
    path = objects[interface]
    methods, props = declared.get(interface, ([], []))
    for (member, ins) in methods:
        signature = ''.join(ins)
        # Too few and too many arguments.
        if ins:
            call(path, interface, member, '', [])
        call(path, interface, member, signature + 'i', [good(k) for k in ins] + [dbus.Int32(1)])
        # Each argument of a wrong type.
        for i, kind in enumerate(ins):
            args = [good(k) for k in ins]
            args[i] = wrong(kind)
            call(path, interface, member, ''.join(ins[:i]) + ('i' if isinstance(args[i], dbus.Int32) else 's')
                 + ''.join(ins[i + 1:]), args)
        # Values of the right type.
        if member in GENTLE:
            continue
        for i, kind in enumerate(ins):
            for value in hostile(kind):
                args = [good(k) for k in ins]
                args[i] = value
                call(path, interface, member, signature, args)
    for (prop, kind, writable) in props:
        call(path, PROPS, 'Get', 'ss', [interface, prop])
        call(path, PROPS, 'Get', 'ss', [interface, prop + 'Nothing'])
        if not writable:
            call(path, PROPS, 'Set', 'ssv', [interface, prop, good(kind) if kind != 'v' else dbus.Int32(0)])
            continue
        call(path, PROPS, 'Set', 'ssv', [interface, prop, dbus.Struct((dbus.Int32(1),), variant_level=1)])
        if prop in GENTLE:
            continue
        for value in hostile(kind):
            # The variant carries the value's own type.
            call(path, PROPS, 'Set', 'ssv', [interface, prop, value])
    try:
        other_props.Get(APP, 'Version', timeout=30)
    except dbus.DBusException as error:
        check(False, 'after %s the second client was not answered: %s' % (interface, error))
    check(program.poll() is None, 'the program ended during the calls of %s' % interface)
    if program.poll() is not None:
        break

check(len(objects) >= 15, 'only %d interfaces had an object: %s' % (len(objects), sorted(objects)))
print('%d calls on %d interfaces' % (calls, len(objects)))
app_props.Set(APP, 'Visible', True)
# The calls changed drawings: they are closed without saving, so quitting asks nothing.
for path in docs.List(timeout=120):
    try:
        dbus.Interface(bus.get_object(NAME, path), 'org.vexil.Vexil.Document').Close({'SaveChanges': False},
                                                                                     timeout=120)
    except dbus.DBusException as error:
        check(False, 'closing %s without saving failed: %s' % (path, error))
quit_and_report(app, program)
