#!/usr/bin/python3
"""Run as another user: calls every method, reads and writes every property and introspects every
object given (interface=path), and prints a line for each answer that is not AccessDenied and for
each interface of the contract that no object given has.
Usage: gate_stranger.py <bus address> <contract folder> <interface=path>..."""
import os
import sys
import xml.etree.ElementTree as ET

import dbus

DENIED = 'org.freedesktop.DBus.Error.AccessDenied'
NAME = 'org.vexil.Vexil'
address, contract = sys.argv[1], sys.argv[2]
bus = dbus.bus.BusConnection(address)
tried = 0


def sample(signature):
    return {'s': 'x', 'i': dbus.Int32(0), 'b': dbus.Boolean(False), 'd': dbus.Double(0),
            'v': dbus.Int32(0, variant_level=1), 'o': dbus.ObjectPath('/'),
            'a{sv}': dbus.Dictionary({}, signature='sv'), 'av': dbus.Array([], signature='v'),
            'ad': dbus.Array([], signature='d'), 'ao': dbus.Array([], signature='o')}[signature]


def expect_denied(what, call):
    global tried
    tried += 1
    try:
        call()
        print('%s was answered' % what)
    except dbus.DBusException as error:
        if error.get_dbus_name() != DENIED:
            print('%s: %s' % (what, error.get_dbus_name()))


for pair in sys.argv[3:]:
    interface, path = pair.split('=', 1)
    root = ET.parse(os.path.join(contract, interface + '.xml')).getroot()
    proxy = bus.get_object(NAME, path, introspect=False)
    expect_denied('Introspect of %s' % path,
                  lambda: proxy.Introspect(dbus_interface='org.freedesktop.DBus.Introspectable'))
    expect_denied('GetAll of %s' % path, lambda: proxy.GetAll(interface, dbus_interface='org.freedesktop.DBus.Properties'))
    for element in root.find('interface'):
        name = element.get('name')
        if element.tag == 'method':
            ins = [a.get('type') for a in element.findall('arg') if a.get('direction', 'in') == 'in']
            args = [sample(t) for t in ins]
            expect_denied('%s.%s' % (interface, name),
                          lambda: proxy.get_dbus_method(name, interface)(*args, signature=''.join(ins)))
        elif element.tag == 'property':
            expect_denied('Get %s.%s' % (interface, name),
                          lambda: proxy.Get(interface, name, dbus_interface='org.freedesktop.DBus.Properties'))
            value = sample(element.get('type'))
            expect_denied('Set %s.%s' % (interface, name),
                          lambda: proxy.Set(interface, name, dbus.Int32(0, variant_level=1) if element.get('type') == 'v'
                                            else value, dbus_interface='org.freedesktop.DBus.Properties'))
given = {pair.split('=', 1)[0] for pair in sys.argv[3:]}
for name in sorted(os.listdir(contract)):
    if name.endswith('.xml') and name[:-4] not in given:
        print('no object of %s was tried' % name[:-4])
if tried < 100:
    print('only %d calls were tried' % tried)
