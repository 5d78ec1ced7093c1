#!/usr/bin/python3
"""Calls per second of the program's automation beside a bare QtDBus service, one client, one run.
Usage: calls.py <vexil> <echo service> <calls>"""
import subprocess
import sys
import time

import dbus

vexil, echo_service, calls = sys.argv[1], sys.argv[2], int(sys.argv[3])
bus = dbus.SessionBus()
processes = [subprocess.Popen([vexil, '-nologo']), subprocess.Popen([echo_service])]
deadline = time.time() + 120
while not (bus.name_has_owner('org.vexil.Vexil') and bus.name_has_owner('org.vexil.BenchEcho')):
    if time.time() > deadline:
        sys.exit('the services did not appear')
    time.sleep(0.1)

PROPS = 'org.freedesktop.DBus.Properties'
app = bus.get_object('org.vexil.Vexil', '/org/vexil/Vexil/Application', introspect=False)
echo = bus.get_object('org.vexil.BenchEcho', '/', introspect=False)
documents = bus.get_object('org.vexil.Vexil', app.Get('org.vexil.Vexil.Application', 'Documents', dbus_interface=PROPS),
                           introspect=False)
document = bus.get_object('org.vexil.Vexil', documents.Add(dbus.Dictionary({}, signature='sv'), dbus_interface='org.vexil.Vexil.Documents', timeout=120),
                          introspect=False)


def rate(call):
    for _ in range(100):
        call()
    start = time.monotonic()
    for _ in range(calls):
        call()
    return calls / (time.monotonic() - start)


def measure(label):
    version = rate(lambda: app.Get('org.vexil.Vexil.Application', 'Version', dbus_interface=PROPS))
    peer_property = rate(lambda: echo.Get('org.vexil.BenchEcho', 'Version', dbus_interface=PROPS))
    luprec = rate(lambda: document.GetVariable('LUPREC', dbus_interface='org.vexil.Vexil.Document'))
    peer_method = rate(lambda: echo.GetVariable('LUPREC', dbus_interface='org.vexil.BenchEcho'))
    print('%s: Version %6.0f/s beside the peer property %6.0f/s (%3.0f%%); GetVariable %6.0f/s beside the peer '
          'method %6.0f/s (%3.0f%%)' % (label, version, peer_property, 100 * version / peer_property, luprec,
                                        peer_method, 100 * luprec / peer_method))
    return version, luprec


one = measure('1 drawing   ')
for _ in range(99):
    documents.Add(dbus.Dictionary({}, signature='sv'), dbus_interface='org.vexil.Vexil.Documents', timeout=120)
hundred = measure('100 drawings')
print('with 100 drawings open: Version at %.0f%%, GetVariable at %.0f%% of their rate with one'
      % (100 * hundred[0] / one[0], 100 * hundred[1] / one[1]))
documents.Close(dbus_interface='org.vexil.Vexil.Documents', timeout=600)
app.Quit(dbus_interface='org.vexil.Vexil.Application')
for p in processes:
    p.terminate() if p.poll() is None and p.args[0] == echo_service else None
    p.wait(60)
