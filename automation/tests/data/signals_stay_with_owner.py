#!/usr/bin/python3
"""On a bus that admits every user: a client of another user (run by setpriv as nobody) listens
for every signal while the owner's client runs commands and saves a drawing; the owner hears the
command names and the saved path, the stranger hears none of them.
Usage: signals_stay_with_owner.py <vexil> <folder>."""
import os
import subprocess
import sys

import dbus
from vexil_on_bus import APP, DOC, DOCS, NAME, check, hear_commands, pump, quit_and_report, start_client, wait_until

here = os.path.dirname(os.path.abspath(__file__))
stranger = subprocess.Popen(['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '/usr/bin/python3',
                             os.path.join(here, 'signal_stranger.py'), os.environ['DBUS_SESSION_BUS_ADDRESS']],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
if stranger.stdout.readline().strip() != 'ready':
    print('the stranger did not listen: %s' % stranger.stderr.read())
    sys.exit(1)
vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
heard = hear_commands(bus)
saves = []
bus.add_signal_receiver(lambda name, **kw: saves.append(str(name)), signal_name='EndSave', bus_name=NAME)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc = dbus.Interface(bus.get_object(NAME, docs.Add({}, timeout=120)), DOC)
doc.SendCommand('_LINE 0,0 10,0 \n', timeout=120)
target = os.path.join(folder, 'secret-plans.dxf')
doc.SaveAs(target, {'SaveAsType': dbus.Int32(37)}, timeout=120)
check(wait_until(lambda: any(h[1] == 'EndCommand' and 'LINE' in h[2] for h in heard), 20),
      'the owner did not hear LINE end: %s' % heard)
check(wait_until(lambda: target in saves, 20), 'the owner did not hear the save of %s: %s' % (target, saves))
pump(1.0)
out, err = stranger.communicate('', timeout=60)
leaked = [line for line in out.splitlines() if line.startswith('heard')]
check(not leaked, 'the other user heard: %s' % leaked[:10])
check(stranger.returncode == 0, 'the stranger failed: %s' % err)
doc.Close({'SaveChanges': dbus.Boolean(False)}, timeout=120)
quit_and_report(app, program)
