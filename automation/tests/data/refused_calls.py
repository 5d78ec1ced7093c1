#!/usr/bin/python3
"""Calls the program refuses cost it nothing it keeps: arrays too long for a VARIANT and ragged
arrays of arrays beside long texts, refused thousands of times, leave its memory where it was and
a second client is answered after each round; window sizes and places far beyond the screens are
fitted to them and the program goes on drawing and serving. Usage: refused_calls.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import os

import dbus
from vexil_on_bus import (APP, DOC, DOCS, FAILED, INVALID_ARGS, NAME, PROPS, check, pump, quit_and_report, refused,
                          start_client)

UTILITY = 'org.vexil.Vexil.Utility'
MB = 1024 * 1024

vexil, folder, bus, program, app, app_props = start_client()
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
path = docs.Add({}, timeout=120)
doc_props = dbus.Interface(bus.get_object(NAME, path), PROPS)
utility = dbus.Interface(bus.get_object(NAME, doc_props.Get(DOC, 'Utility')), UTILITY)

# Another client on a connection of its own: it must be answered whatever the first one sent.
other = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
other_props = dbus.Interface(other.get_object(NAME, '/org/vexil/Vexil/Application'), PROPS)


def resident():
    """The program's resident memory in bytes."""
    with open('/proc/%d/status' % program.pid) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) * 1024
    return 0


def answered(step):
    try:
        other_props.Get(APP, 'Version', timeout=30)
    except dbus.DBusException as error:
        check(False, 'after %s the second client was not answered: %s' % (step, error))


def refuse(call, what):
    """Runs call, which must be refused with an error (and not time out)."""
    try:
        call()
        check(False, '%s was taken' % what)
        return False
    except dbus.DBusException as error:
        name = error.get_dbus_name()
        check(name != 'org.freedesktop.DBus.Error.NoReply', '%s had no answer' % what)
        return name != 'org.freedesktop.DBus.Error.NoReply'


def rounds(count, call, what, growth):
    """count refused calls after a few to settle the allocator: the program's memory grows by
    less than growth bytes, and the second client is answered."""
    for _ in range(3):
        refuse(call, what)
    before = resident()
    for i in range(count):
        if not refuse(call, what):
            break
    after = resident()
    check(after - before < growth, '%d refusals of %s took %.1f MB' % (count, what, (after - before) / MB))
    answered(what)


# An array one element over the limit: 8 MB a call, refused every time (the ninth used to go
# unanswered, and with it every client).
too_long = dbus.Array([0.5] * (1024 * 1024 + 1), signature='d', variant_level=1)
rounds(24, lambda: docs.Item(too_long, timeout=60), 'an array of 1,048,577 doubles', 24 * MB)

# A ragged array of arrays beside a long text: 10,000 refusals, 160 MB had they been kept.
ragged = dbus.Array([dbus.Array([1.0, 2.0], signature='d'), dbus.Array([3.0], signature='d')],
                    signature='ad', variant_level=1)
text = dbus.String('x' * (16 * 1024), variant_level=1)
rounds(10000, lambda: utility.AngleFromXAxis(ragged, text, timeout=30), 'a ragged array and a long text', 8 * MB)

# A ragged array long enough to hit the limit in its second row, and an array of variants whose
# last element is refused: their readers stop early too.
late = dbus.Array([dbus.Array([1.0, 2.0, 3.0], signature='d'), dbus.Array([0.0] * (1024 * 1024), signature='d')],
                  signature='ad', variant_level=1)
rounds(12, lambda: utility.AngleFromXAxis(late, late, timeout=60), 'an array of arrays over the limit', 24 * MB)
mixed = dbus.Array([dbus.String("y" * 256)] * 64 + [dbus.Array([dbus.Int64(1)], signature='x')], signature='v',
                   variant_level=1)
rounds(2000, lambda: docs.Item(mixed, timeout=30), 'an array of variants ending in a refused one', 8 * MB)

# What is refused is refused as invalid, and a sound call is still served.
try:
    docs.Item(ragged, timeout=30)
except dbus.DBusException as error:
    check(error.get_dbus_name() in (INVALID_ARGS, 'org.vexil.Vexil.Error.TypeMismatch'),
          'a ragged index answered %s' % error.get_dbus_name())
angle = utility.AngleFromXAxis(dbus.Array([0.0, 0.0, 0.0], signature='d', variant_level=1),
                               dbus.Array([0.0, 1.0, 0.0], signature='d', variant_level=1), timeout=30)
check(abs(float(angle) - 1.5707963267948966) < 1e-9, 'the angle after the refusals is %s' % angle)

# What did not happen is not answered as done: a library that is not there is neither loaded
# nor unloaded, and a file that is no shape file is not loaded as one.
missing = os.path.join(folder, 'missing.so')
refused(lambda: app.LoadArx(missing, timeout=60), FAILED, 'LoadArx of a missing file')
refused(lambda: app.UnloadArx(missing, timeout=60), FAILED, 'UnloadArx of a missing file')
document = dbus.Interface(bus.get_object(NAME, path), DOC)
refused(lambda: document.LoadShapeFile('../../../../etc/passwd', timeout=60), INVALID_ARGS, 'a shape file outside')
answered('the refusals of files')

# Window sizes and places: what the screens cannot show is fitted to them, twice over, and the
# program goes on painting and answering without taking memory for a window it cannot show.
before = resident()
fitted = {}
for prop, value in (('Height', 65536), ('Height', 65536), ('Width', 2147483647), ('Width', 2147483647),
                    ('WindowLeft', 2147483647), ('WindowTop', -2147483648)):
    app_props.Set(APP, prop, dbus.Int32(value), timeout=60)
    pump(0.3)
    fitted[prop] = int(app_props.Get(APP, prop, timeout=60))
    answered('%s set to %d' % (prop, value))
check(0 < fitted['Height'] < 65536 and 0 < fitted['Width'] < 65536, 'the window was made %dx%d'
      % (fitted['Width'], fitted['Height']))
# The widest window the screens take is as wide as they are: placed as far right as asked, it
# still ends within them; placed above them, it starts at their top.
check(0 <= fitted['WindowLeft'] and fitted['WindowLeft'] + int(app_props.Get(APP, 'Width')) <= fitted['Width'],
      'a window placed far right starts at %d' % fitted['WindowLeft'])
check(0 <= fitted['WindowTop'] < 65536, 'a window placed far above starts at %d' % fitted['WindowTop'])
check(resident() - before < 64 * MB, 'a window beyond the screens took %.1f MB' % ((resident() - before) / MB))
app_props.Set(APP, 'Height', dbus.Int32(100000), timeout=60)
check(int(app_props.Get(APP, 'Height')) == fitted['Height'], 'heights beyond the screens differ')
app_props.Set(APP, 'Width', dbus.Int32(-7), timeout=60)
check(int(app_props.Get(APP, 'Width')) >= 1, 'a negative width read %s' % app_props.Get(APP, 'Width'))
doc_props.Set(DOC, 'Height', dbus.Int32(2147483647), timeout=60)
pump(0.3)
check(0 < int(doc_props.Get(DOC, 'Height')) < 65536, 'a drawing window was made %s high'
      % doc_props.Get(DOC, 'Height'))
answered('the window sizes')

quit_and_report(app, program)
