#!/usr/bin/python3
"""A drawing's utility object through the bus: conversions in the drawing's units, geometry,
coordinate systems, typed arrays, and the prompts it asks the user (answered by text typed
while they wait, cancelled, answered with a keyword or left empty). Usage: utility.py <vexil>
<folder>. Exits 0 when everything held, else prints what did not and exits 1."""
import math
import os
import sys

import dbus
import ezdxf
from vexil_on_bus import (APP, DOC, DOCS, FAILED, INVALID_ARGS, NAME, PROPS, check, pump, quit_and_report, refused,
                          start_client, wait_until)

UTILITY = 'org.vexil.Vexil.Utility'
NOT_SUPPORTED = 'org.freedesktop.DBus.Error.NotSupported'


def point(*xyz):
    return dbus.Array([float(v) for v in xyz], signature='d')


def close(a, b, tolerance=1e-9):
    return all(abs(float(x) - y) <= tolerance for x, y in zip(a, b)) and len(a) == len(b)


def ask(member, *args):
    """Starts a prompt member without waiting; the list gets its answer."""
    answer = []
    getattr(utility, member)(*args, timeout=300, reply_handler=lambda *values: answer.append(values),
                             error_handler=lambda error: answer.append(error))
    pump(1.0)
    return answer


def typed(answer, text):
    """Types the text while the prompt waits; the prompt's answer."""
    check(not answer, 'the prompt answered before anything was typed: %s' % answer)
    doc.SendCommand(text, timeout=30)
    wait_until(lambda: answer, 30)
    return answer[0] if answer else 'no answer'


vexil, folder, bus, program, app, app_props = start_client(main_loop=True)
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)
doc_path = docs.Add({}, timeout=120)
doc = dbus.Interface(bus.get_object(NAME, doc_path), DOC)
doc.Activate()
doc_props = dbus.Interface(bus.get_object(NAME, doc_path), PROPS)
utility_path = doc_props.Get(DOC, 'Utility')
check(utility_path == doc_props.Get(DOC, 'Utility'), 'Utility hands out a new object each time')
utility = dbus.Interface(bus.get_object(NAME, utility_path), UTILITY)

# Conversions in the drawing's units.
check(utility.RealToString(1.5, dbus.Int32(2), dbus.Int32(2)) == '1.50', 'RealToString 1.5 decimal 2 places')
check(utility.AngleToString(math.pi / 2, dbus.Int32(0), dbus.Int32(0)) == '90', 'AngleToString of a right angle')
check(abs(utility.AngleToReal('90', dbus.Int32(0)) - math.pi / 2) < 1e-9, 'AngleToReal 90 degrees')
check(abs(utility.AngleToReal('100', dbus.Int32(2)) - math.pi / 2) < 1e-9, 'AngleToReal 100 grads')
check(utility.AngleToReal('no angle', dbus.Int32(0)) == 0, 'AngleToReal of no angle did not leave 0')
for unit in (2, 4):
    check(utility.DistanceToReal('2\'6"', dbus.Int32(unit)) == 30, 'DistanceToReal of 2\'6" in unit %d' % unit)

# Geometry.
check(close(utility.PolarPoint(point(1, 1, 5), 0.0, 2.0), (3, 1, 5)), 'PolarPoint from 1,1,5')
check(abs(utility.AngleFromXAxis(point(0, 0, 0), point(0, -1, 0)) - math.pi / 2) < 1e-9, 'AngleFromXAxis downwards')
refused(lambda: utility.AngleFromXAxis(dbus.Int32(5), point(0, 1, 0)), INVALID_ARGS, 'a number as a point')
check(close(utility.PolarPoint('1,2', math.pi, 1.0), (0, 2, 0)), 'PolarPoint from text')

# Coordinate systems: the same system gives the value back untouched; the world's UCS and a
# plane's own system of the Z normal leave a point where it is.
check(utility.TranslateCoordinates('1,2,3', dbus.Int32(1), dbus.Int32(1), dbus.Int32(0), {}) == '1,2,3',
      'the same system changed the text')
check(close(utility.TranslateCoordinates(point(1, 2, 3), dbus.Int32(0), dbus.Int32(1), dbus.Int32(0), {}), (1, 2, 3)),
      'world to the world UCS moved the point')
check(close(utility.TranslateCoordinates(point(1, 2, 3), dbus.Int32(4), dbus.Int32(0), dbus.Int32(0),
                                         {'OCSNormal': point(0, 0, 1)}), (1, 2, 3)), 'the Z plane moved the point')
check(close(utility.TranslateCoordinates(point(1, 0, 0), dbus.Int32(4), dbus.Int32(0), dbus.Int32(1),
                                         {'OCSNormal': point(0, 0, -1)}), (-1, 0, 0)),
      'a vector of the upside-down plane')
refused(lambda: utility.TranslateCoordinates('1,2,3', dbus.Int32(0), dbus.Int32(1), dbus.Int32(1), {}), INVALID_ARGS,
        'a displacement given as text')
refused(lambda: utility.TranslateCoordinates(point(0, 0, 0), dbus.Int32(0), dbus.Int32(5), dbus.Int32(0), {}), FAILED,
        'coordinate system 5')
refused(lambda: utility.TranslateCoordinates(point(0, 0, 0), dbus.Int32(3), dbus.Int32(0), dbus.Int32(0), {}), FAILED,
        'the sheet\'s system in model space')

# The utility's own drawing decides, also while another drawing is active: that other drawing's
# UCS is moved by (10, 0, 0), this one's is the world.
moved = os.path.join(folder, 'moved_ucs.dxf')
other_drawing = ezdxf.new('R2007')
other_drawing.header['$UCSORG'] = (10, 0, 0)
other_drawing.saveas(moved)
other = dbus.Interface(bus.get_object(NAME, docs.Open(moved, {}, timeout=120)), DOC)
other.Activate()
check(close(utility.TranslateCoordinates(point(1, 2, 3), dbus.Int32(0), dbus.Int32(1), dbus.Int32(0), {}), (1, 2, 3)),
      'the active drawing\'s UCS was used for the utility\'s own drawing')
other_utility = dbus.Interface(bus.get_object(NAME, dbus.Interface(other, PROPS).Get(DOC, 'Utility')), UTILITY)
check(close(other_utility.TranslateCoordinates(point(1, 2, 3), dbus.Int32(0), dbus.Int32(1), dbus.Int32(0), {}),
            (-9, 2, 3)), 'world to a moved UCS did not move the point')
other.Close({'SaveChanges': False}, timeout=120)
doc.Activate()
dcs = utility.TranslateCoordinates(point(0, 0, 0), dbus.Int32(2), dbus.Int32(0), dbus.Int32(0), {})
check(len(dcs) == 3, 'the display system gave %s' % dcs)

# Typed arrays.
made = utility.CreateTypedArray(dbus.Int32(5), dbus.Array([dbus.Int32(1), 2.5, '3'], signature='v'))
check(list(made) == [1.0, 2.5, 3.0], 'CreateTypedArray of reals gave %s' % made)
made = utility.CreateTypedArray(dbus.Int32(2), dbus.Array([dbus.Int32(7)], signature='v'))
check(list(made) == [7], 'CreateTypedArray of 16-bit integers gave %s' % made)
# Single-precision reals are made like the others (they travel as doubles).
made = utility.CreateTypedArray(dbus.Int32(4), dbus.Array([dbus.Int32(1), 2.5, '-0.25'], signature='v'))
check(list(made) == [1.0, 2.5, -0.25], 'CreateTypedArray of single-precision reals gave %s' % made)
refused(lambda: utility.CreateTypedArray(dbus.Int32(8), dbus.Array([dbus.Int32(1)], signature='v')), INVALID_ARGS,
        'an array of texts')

# Members Vexil does not offer.
refused(lambda: utility.IsURL('http://example.org'), NOT_SUPPORTED, 'IsURL')
refused(lambda: utility.GetSubEntity('Pick: '), NOT_SUPPORTED, 'GetSubEntity')

# Prompts: a number typed, Escape, a keyword of InitializeUserInput (then GetInput names it), an
# empty answer (the default), a point and a string with blanks.
check(typed(ask('GetInteger', 'How many: '), '42\n') == (True, 42), 'GetInteger typed 42')
check(typed(ask('GetReal', 'How far: '), '\x1b') == (False, 0.0), 'GetReal cancelled')
utility.InitializeUserInput(dbus.Int32(0), {'KeyWordList': dbus.Array(['Left', 'Right'], signature='s')})
check(typed(ask('GetInteger', 'Side or number: '), 'R\n') == (False, 0), 'GetInteger answered with a keyword')
check(utility.GetInput() == 'Right', 'GetInput after the keyword gave %s' % utility.GetInput())
check(typed(ask('GetInteger', 'How many <0>: '), '\n') == (True, 0), 'GetInteger left empty')
answer = typed(ask('GetPoint', point(0, 0, 0), 'Where: '), '3,4\n')
check(bool(answer[0]) and close(answer[1], (3, 4, 0)), 'GetPoint typed 3,4 gave %s' % (answer,))
answer = typed(ask('GetDistance', point(0, 0, 0), 'How long: '), '5\n')
check(answer == (True, 5.0), 'GetDistance typed 5 gave %s' % (answer,))
answer = typed(ask('GetString', dbus.Int32(1), 'Name: '), 'north wall\n')
check(answer == (True, 'north wall'), 'GetString with blanks gave %s' % (answer,))
for member, text, expected in (('GetCorner', '3,4\n', (3, 4, 0)), ('GetCorner', '\n', (0, 0, 0)),
                               ('GetAngle', '90\n', math.pi / 2), ('GetOrientation', '90\n', math.pi / 2)):
    answer = typed(ask(member, point(0, 0, 0), 'Answer: '), text)
    value = answer[1] if len(answer) == 2 else None
    check(bool(answer[0]) and (close(value, expected) if isinstance(expected, tuple) else abs(value - expected) < 1e-9),
          '%s answered %r gave %s' % (member, text, answer))
# InitializeUserInput serves one prompt: its keywords and its bits (1: no empty answer) are gone
# for the next one; a single text instead of a list of texts gives no keywords.
utility.InitializeUserInput(dbus.Int32(1), {'KeyWordList': dbus.Array(['Left', 'Right'], signature='s')})
check(typed(ask('GetKeyword', 'Side: '), 'R\n') == (True, 'Right'), 'GetKeyword with the keywords asked for')
check(typed(ask('GetKeyword', 'Side again: '), 'R\n\n') == (False, ''), 'the keywords or bits served a second prompt')
utility.InitializeUserInput(dbus.Int32(0), {'KeyWordList': 'Left'})
check(typed(ask('GetKeyword', 'Side: '), 'L\n\n') == (False, ''), 'a single text served as a keyword list')
refused(lambda: utility.GetReal(dbus.Int32(3)), INVALID_ARGS, 'a number as the prompt')
utility.Prompt('Hello from a client')

# The entity picked by a typed point: its handle and the point.
doc.SendCommand('_LINE 0,0 100,0 \n', timeout=120)
answer = typed(ask('GetEntity', 'Pick a line: '), '50,0\n')
check(bool(answer[0]) and answer[1].startswith('/org/vexil/Vexil/Object/') and close(answer[2], (50, 0, 0))
      and bus.get_object(NAME, answer[1]).Get('org.vexil.Vexil.Object', 'ObjectName', dbus_interface=PROPS) == 'LINE',
      'GetEntity gave %s' % (answer,))
# Last, offered besides the pick, gives the entity drawn last.
first = answer[1]
doc.SendCommand('_LINE 0,10 100,10 \n', timeout=120)
answer = typed(ask('GetEntity', 'Pick a line: '), 'L\n')
check(bool(answer[0]) and answer[1] not in ('/', first)
      and bus.get_object(NAME, answer[1]).Get('org.vexil.Vexil.Object', 'ObjectName', dbus_interface=PROPS) == 'LINE',
      'GetEntity answered with Last gave %s' % (answer,))

answer = typed(ask('GetEntity', 'Pick nothing: '), '\n')
check(not answer[0] and answer[1] == '/', 'GetEntity left empty gave %s' % (answer,))
# The client's keywords come before the pick's own: "L" and "La" typed at a GetEntity whose
# client offers them are those keywords (GetInput names them), not the Last entity.
for typed_text, keyword in (('L\n', 'L'), ('La\n', 'La')):
    utility.InitializeUserInput(dbus.Int32(0), {'KeyWordList': dbus.Array(['L', 'La'], signature='s')})
    answer = typed(ask('GetEntity', 'Pick or keyword: '), typed_text)
    check(not answer[0] and answer[1] == '/', 'GetEntity answered %r with the keywords gave %s' % (typed_text, answer))
    # (At an entity prompt the input engine keeps a keyword in its global form, "_L".)
    check(utility.GetInput().lstrip('_') == keyword, 'GetInput after %r gave %s' % (typed_text, utility.GetInput()))

# Prompts of two drawings: the one answered first returns at once, though the other, asked
# later, still waits; then the other returns when it is answered.
second_path = docs.Add({}, timeout=120)
second = dbus.Interface(bus.get_object(NAME, second_path), DOC)
second_utility = dbus.Interface(bus.get_object(NAME, dbus.Interface(second, PROPS).Get(DOC, 'Utility')), UTILITY)
first_answer = ask('GetInteger', 'First drawing: ')
second_answer = []
second_utility.GetInteger('Second drawing: ', timeout=300, reply_handler=lambda *values: second_answer.append(values),
                          error_handler=lambda error: second_answer.append(error))
pump(1.0)
check(not first_answer and not second_answer, 'a prompt answered before anything was typed')
doc.SendCommand('7\n', timeout=30)
check(wait_until(lambda: first_answer, 30), 'the first drawing\'s prompt, answered, did not return while the second '
      'drawing\'s prompt waits')
check(first_answer[:1] == [(True, 7)], 'the first prompt gave %s' % first_answer)
check(not second_answer, 'the second prompt answered with the first: %s' % second_answer)
second.SendCommand('8\n', timeout=30)
check(wait_until(lambda: second_answer, 30), 'the second prompt, answered, did not return')
check(second_answer[:1] == [(True, 8)], 'the second prompt gave %s' % second_answer)
second.Close({'SaveChanges': False}, timeout=120)
doc.Activate()

# Closed while a prompt of its utility waits, the drawing goes: the prompt answers that nothing
# was given, and the program serves on.
waiting = ask('GetString', dbus.Int32(0), 'Never answered: ')
check(not waiting, 'the prompt answered before its drawing was closed: %s' % waiting)
doc.Close({'SaveChanges': False}, timeout=120)
wait_until(lambda: waiting, 30)
check(waiting and not isinstance(waiting[0], Exception) and not waiting[0][0],
      'the prompt of a closed drawing answered %s' % waiting)
check(app_props.Get(APP, 'Version') != '', 'the program no longer answers after a drawing closed at a prompt')

# Closed, the drawing's utility goes with it.
try:
    utility.RealToString(1.0, dbus.Int32(2), dbus.Int32(2))
    check(False, 'the utility of a closed drawing still answers')
except dbus.DBusException:
    pass
quit_and_report(app, program)
