#!/usr/bin/python3
"""Drawing objects through the bus beside the service's bare calls, one client, one run: a walk
of model space of <entities> entities (Item by index, then the entity's Layer) per entity beside
one Application.Version, and <adds> ModelSpace.AddLine per call beside Document.GetVariable. The
floors: a walked entity within twice a Version call, AddLine within twice GetVariable.
Usage: objects.py <vexil> <folder> <entities> <adds>"""
import os
import subprocess
import sys
import time

import dbus
import ezdxf

vexil, folder, entities, adds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
drawing = os.path.join(folder, 'walked.dxf')
doc = ezdxf.new('R2010')
doc.layers.new('WALLS')
msp = doc.modelspace()
for i in range(entities):
    msp.add_line((i % 1000, i // 1000), (i % 1000 + 1, i // 1000 + 1), dxfattribs={'layer': 'WALLS' if i % 2 else '0'})
doc.saveas(drawing)

bus = dbus.SessionBus()
program = subprocess.Popen([vexil, '-nologo'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.time() + 120
while not bus.name_has_owner('org.vexil.Vexil'):
    if time.time() > deadline:
        sys.exit('the program did not appear')
    time.sleep(0.1)

PROPS = 'org.freedesktop.DBus.Properties'
app = bus.get_object('org.vexil.Vexil', '/org/vexil/Vexil/Application', introspect=False)
documents = bus.get_object('org.vexil.Vexil', app.Get('org.vexil.Vexil.Application', 'Documents', dbus_interface=PROPS),
                           introspect=False)
opened = bus.get_object('org.vexil.Vexil', documents.Open(drawing, dbus.Dictionary({}, signature='sv'),
                                                          dbus_interface='org.vexil.Vexil.Documents', timeout=600),
                        introspect=False)
model = bus.get_object('org.vexil.Vexil', opened.Get('org.vexil.Vexil.Document', 'ModelSpace', dbus_interface=PROPS),
                       introspect=False)
count = int(model.Get('org.vexil.Vexil.Block', 'Count', dbus_interface=PROPS))
if count != entities:
    sys.exit('model space has %d entities, not %d' % (count, entities))


def version():
    app.Get('org.vexil.Vexil.Application', 'Version', dbus_interface=PROPS)


def per_call(call, n):
    start = time.monotonic()
    for i in range(n):
        call(i)
    return (time.monotonic() - start) / n


# A proxy made with the well-known name asks the bus daemon for its owner each time: a round trip
# of the client library's own, not the program's. The walk makes its proxies with the owner's
# unique name, which a client holding many objects would do too.
owner = bus.get_name_owner('org.vexil.Vexil')


def walked(i):
    entity = bus.get_object(owner, model.Item(dbus.Int32(i, variant_level=1), dbus_interface='org.vexil.Vexil.Block'),
                            introspect=False)
    entity.Get('org.vexil.Vexil.Entity', 'Layer', dbus_interface=PROPS)


# Short alternating rounds, each of a few calls of both: both see the same load of the machine,
# and the figure is the median of the rounds' own ratios.
ROUND = 50


def paired(measured, bare, n):
    ratios, costs, peers = [], [], []
    for start in range(0, n - ROUND + 1, ROUND):
        peer = per_call(lambda i: bare(i), ROUND)
        began = time.monotonic()
        for i in range(start, start + ROUND):
            measured(i)
        cost = (time.monotonic() - began) / ROUND
        ratios.append(cost / peer)
        costs.append(cost)
        peers.append(peer)
    middle = len(ratios) // 2
    return 1e6 * sorted(costs)[middle], 1e6 * sorted(peers)[middle], sorted(ratios)[middle]


walk_us, bare_us, ratio = paired(walked, lambda i: version(), entities)
print('walk of %d entities (Item, then Layer): %.1f us per entity beside %.1f us per Version: %.2fx (floor 2x)'
      % (entities, walk_us, bare_us, ratio))

# The walk is two calls per entity against Version's one: each call alone beside Version shows
# what an object costs the program beyond a bare call.
first = bus.get_object(owner, model.Item(dbus.Int32(0, variant_level=1), dbus_interface='org.vexil.Vexil.Block'),
                       introspect=False)
item_us, _, item_ratio = paired(lambda i: model.Item(dbus.Int32(i, variant_level=1), dbus_interface='org.vexil.Vexil.Block'),
                                lambda i: version(), min(entities, 20000))
layer_us, _, layer_ratio = paired(lambda i: first.Get('org.vexil.Vexil.Entity', 'Layer', dbus_interface=PROPS),
                                  lambda i: version(), min(entities, 20000))
print('  of which Item alone %.1f us: %.2fx Version; Layer alone %.1f us: %.2fx Version' % (item_us, item_ratio, layer_us, layer_ratio))

made = bus.get_object('org.vexil.Vexil', documents.Add(dbus.Dictionary({}, signature='sv'),
                                                        dbus_interface='org.vexil.Vexil.Documents', timeout=120),
                      introspect=False)
space = bus.get_object('org.vexil.Vexil', made.Get('org.vexil.Vexil.Document', 'ModelSpace', dbus_interface=PROPS),
                       introspect=False)


def add(i):
    space.AddLine(dbus.Array([float(i), 0.0, 0.0], signature='d'), dbus.Array([float(i), 1.0, 0.0], signature='d'),
                  dbus_interface='org.vexil.Vexil.Block')


def variable(i):
    made.GetVariable('LUPREC', dbus_interface='org.vexil.Vexil.Document')


add_us, get_us, ratio = paired(add, variable, adds)
print('AddLine x %d: %.1f us per call beside %.1f us per GetVariable: %.2fx (floor 2x)'
      % (adds, add_us, get_us, ratio))
added = int(space.Get('org.vexil.Vexil.Block', 'Count', dbus_interface=PROPS))
if added != adds:
    print('AddLine made %d lines, not %d' % (added, adds))
documents.Close(dbus_interface='org.vexil.Vexil.Documents', timeout=600)
app.Quit(dbus_interface='org.vexil.Vexil.Application')
program.wait(120)
