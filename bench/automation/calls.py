#!/usr/bin/python3
"""Calls per second of the program's automation beside a bare QtDBus service, one client, one run.
Usage: calls.py <vexil> <echo service> <calls>"""
import subprocess
import sys
import time

import dbus

vexil, echo_service, calls = sys.argv[1], sys.argv[2], int(sys.argv[3])
bus = dbus.SessionBus()
processes = [subprocess.Popen([vexil, '-nologo'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), subprocess.Popen([echo_service])]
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


def rates(call, peer, rounds=10):
    """Calls per second of call and of its peer, measured in alternating rounds of calls / rounds
    each, so that both see the same load of the machine; the medians of the rounds."""
    for _ in range(100):
        call()
        peer()
    ours, theirs = [], []
    per_round = max(1, calls // rounds)
    for _ in range(rounds):
        for target, into in ((call, ours), (peer, theirs)):
            start = time.monotonic()
            for _ in range(per_round):
                target()
            into.append(per_round / (time.monotonic() - start))
    return sorted(ours)[rounds // 2], sorted(theirs)[rounds // 2]


def measure(label):
    version, peer_property = rates(lambda: app.Get('org.vexil.Vexil.Application', 'Version', dbus_interface=PROPS),
                                   lambda: echo.Get('org.vexil.BenchEcho', 'Version', dbus_interface=PROPS))
    luprec, peer_method = rates(lambda: document.GetVariable('LUPREC', dbus_interface='org.vexil.Vexil.Document'),
                                lambda: echo.GetVariable('LUPREC', dbus_interface='org.vexil.BenchEcho'))
    print('%s: Version %6.0f/s beside the peer property %6.0f/s (%3.0f%%); GetVariable %6.0f/s beside the peer '
          'method %6.0f/s (%3.0f%%)' % (label, version, peer_property, 100 * version / peer_property, luprec,
                                        peer_method, 100 * luprec / peer_method))
    return version / peer_property, luprec / peer_method


one = measure('1 drawing   ')
for _ in range(99):
    documents.Add(dbus.Dictionary({}, signature='sv'), dbus_interface='org.vexil.Vexil.Documents', timeout=120)
hundred = measure('100 drawings')
print('with 100 drawings open, beside the peer: Version %.0f%% (%.0f%% with one), GetVariable %.0f%% (%.0f%% with one)'
      % (100 * hundred[0], 100 * one[0], 100 * hundred[1], 100 * one[1]))
documents.Close(dbus_interface='org.vexil.Vexil.Documents', timeout=600)
app.Quit(dbus_interface='org.vexil.Vexil.Application')
for p in processes:
    p.terminate() if p.poll() is None and p.args[0] == echo_service else None
    p.wait(60)
