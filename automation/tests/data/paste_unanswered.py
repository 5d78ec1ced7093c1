#!/usr/bin/python3
"""PASTECLIP from the desktop's clipboard, whole program: while the clipboard's owner never
answers, a new client is answered on the bus before the paste gives up, and the paste then says the owner did
not deliver; a small drawing whose dimensions' blocks draw ten dimensions of the block below, six
deep, pastes each block once in little memory; a drawing of 2.5 MB, which the clipboard hands over in
pieces, pastes whole. Usage: paste_unanswered.py <vexil> <folder>. Exits 0 when everything
held, else prints what did not and exits 1."""
import ctypes
import os
import subprocess
import sys
import threading

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from vexil_on_bus import APP, DOC, NAME, PROPS, check, get, pump, quit_and_report, wait_until


class Cookie(ctypes.Structure):
    _fields_ = [('sequence', ctypes.c_uint)]


class ScreenIterator(ctypes.Structure):
    _fields_ = [('data', ctypes.c_void_p), ('rem', ctypes.c_int), ('index', ctypes.c_int)]


def claim_clipboard_and_never_answer():
    """Takes the CLIPBOARD selection with a window of its own on a connection whose events are
    never read: every request for the clipboard's data goes unanswered. Returns the library and
    the connection, which must stay alive."""
    xcb = ctypes.CDLL('libxcb.so.1')
    vp = ctypes.c_void_p
    xcb.xcb_connect.restype = vp
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, vp]
    xcb.xcb_get_setup.restype = vp
    xcb.xcb_get_setup.argtypes = [vp]
    xcb.xcb_setup_roots_iterator.restype = ScreenIterator
    xcb.xcb_setup_roots_iterator.argtypes = [vp]
    xcb.xcb_generate_id.restype = ctypes.c_uint32
    xcb.xcb_generate_id.argtypes = [vp]
    xcb.xcb_create_window.restype = Cookie
    xcb.xcb_create_window.argtypes = [vp, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16,
                                      ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16,
                                      ctypes.c_uint16, ctypes.c_uint32, ctypes.c_uint32, vp]
    xcb.xcb_intern_atom.restype = Cookie
    xcb.xcb_intern_atom.argtypes = [vp, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
    xcb.xcb_intern_atom_reply.restype = vp
    xcb.xcb_intern_atom_reply.argtypes = [vp, Cookie, vp]
    xcb.xcb_set_selection_owner.restype = Cookie
    xcb.xcb_set_selection_owner.argtypes = [vp, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
    xcb.xcb_get_selection_owner.restype = Cookie
    xcb.xcb_get_selection_owner.argtypes = [vp, ctypes.c_uint32]
    xcb.xcb_get_selection_owner_reply.restype = vp
    xcb.xcb_get_selection_owner_reply.argtypes = [vp, Cookie, vp]
    connection = xcb.xcb_connect(None, None)
    root = ctypes.c_uint32.from_address(xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(connection)).data).value
    window = xcb.xcb_generate_id(connection)
    xcb.xcb_create_window(connection, 0, window, root, 0, 0, 1, 1, 0, 2, 0, 0, None)  # input only
    reply = xcb.xcb_intern_atom_reply(connection, xcb.xcb_intern_atom(connection, 0, 9, b'CLIPBOARD'), None)
    clipboard = ctypes.c_uint32.from_address(reply + 8).value
    xcb.xcb_set_selection_owner(connection, window, clipboard, 0)
    owner = xcb.xcb_get_selection_owner_reply(connection, xcb.xcb_get_selection_owner(connection, clipboard), None)
    check(ctypes.c_uint32.from_address(owner + 8).value == window, 'the test did not get the clipboard')
    return xcb, connection


class Trickler(threading.Thread):
    """Takes the CLIPBOARD selection and answers a request for the drawing as a large one sent
    in pieces (INCR), each piece one byte, each sent a while after the reader took the last: in
    time for each answer, never done. Counts the pieces sent."""

    def __init__(self):
        super().__init__(daemon=True)
        self.pieces = 0
        self.stop = False
        xcb = self.xcb = ctypes.CDLL('libxcb.so.1')
        vp = ctypes.c_void_p
        u8, u16, u32 = ctypes.c_uint8, ctypes.c_uint16, ctypes.c_uint32
        xcb.xcb_connect.restype = vp
        xcb.xcb_connect.argtypes = [ctypes.c_char_p, vp]
        xcb.xcb_get_setup.restype = vp
        xcb.xcb_get_setup.argtypes = [vp]
        xcb.xcb_setup_roots_iterator.restype = ScreenIterator
        xcb.xcb_setup_roots_iterator.argtypes = [vp]
        xcb.xcb_generate_id.restype = u32
        xcb.xcb_generate_id.argtypes = [vp]
        xcb.xcb_create_window.restype = Cookie
        xcb.xcb_create_window.argtypes = [vp, u8, u32, u32, ctypes.c_int16, ctypes.c_int16, u16, u16, u16, u16, u32,
                                          u32, vp]
        xcb.xcb_intern_atom.restype = Cookie
        xcb.xcb_intern_atom.argtypes = [vp, u8, u16, ctypes.c_char_p]
        xcb.xcb_intern_atom_reply.restype = vp
        xcb.xcb_intern_atom_reply.argtypes = [vp, Cookie, vp]
        xcb.xcb_set_selection_owner.restype = Cookie
        xcb.xcb_set_selection_owner.argtypes = [vp, u32, u32, u32]
        xcb.xcb_change_property.restype = Cookie
        xcb.xcb_change_property.argtypes = [vp, u8, u32, u32, u32, u8, u32, vp]
        xcb.xcb_change_window_attributes.restype = Cookie
        xcb.xcb_change_window_attributes.argtypes = [vp, u32, u32, vp]
        xcb.xcb_send_event.restype = Cookie
        xcb.xcb_send_event.argtypes = [vp, u8, u32, u32, ctypes.c_char_p]
        xcb.xcb_poll_for_event.restype = vp
        xcb.xcb_poll_for_event.argtypes = [vp]
        xcb.xcb_flush.restype = ctypes.c_int
        xcb.xcb_flush.argtypes = [vp]
        self.c = xcb.xcb_connect(None, None)
        root = ctypes.c_uint32.from_address(xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(self.c)).data).value
        self.window = xcb.xcb_generate_id(self.c)
        xcb.xcb_create_window(self.c, 0, self.window, root, 0, 0, 1, 1, 0, 2, 0, 0, None)
        self.clipboard, self.incr = self.atom(b'CLIPBOARD'), self.atom(b'INCR')
        xcb.xcb_set_selection_owner(self.c, self.window, self.clipboard, 0)
        xcb.xcb_flush(self.c)
        self.requestor = self.property = self.target = None
        self.due = None

    def atom(self, name):
        reply = self.xcb.xcb_intern_atom_reply(self.c, self.xcb.xcb_intern_atom(self.c, 0, len(name), name), None)
        return ctypes.c_uint32.from_address(reply + 8).value

    def run(self):
        import struct
        import time
        while not self.stop:
            event = self.xcb.xcb_poll_for_event(self.c)
            if not event:
                if self.due and time.time() >= self.due:
                    self.due = None
                    self.xcb.xcb_change_property(self.c, 0, self.requestor, self.property, self.target, 8, 1, b'0')
                    self.xcb.xcb_flush(self.c)
                    self.pieces += 1
                time.sleep(0.05)
                continue
            raw = ctypes.string_at(event, 32)
            kind = raw[0] & 0x7f
            if kind == 30:  # SelectionRequest: the size first, the pieces when asked
                when, owner, self.requestor, selection, self.target, self.property = struct.unpack('<6I', raw[4:28])
                self.xcb.xcb_change_window_attributes(self.c, self.requestor, 2048,
                                                      ctypes.byref(ctypes.c_uint32(0x400000)))
                size = ctypes.c_uint32(1000)
                self.xcb.xcb_change_property(self.c, 0, self.requestor, self.property, self.incr, 32, 1,
                                             ctypes.byref(size))
                notify = struct.pack('<BBHIIIII', 31, 0, 0, when, self.requestor, selection, self.target,
                                     self.property).ljust(32, b'\0')
                self.xcb.xcb_send_event(self.c, 0, self.requestor, 0, notify)
                self.xcb.xcb_flush(self.c)
            elif kind == 28 and self.requestor:  # the reader took a piece (deleted the property)
                window, prop, _ = struct.unpack('<3I', raw[4:16])
                if window == self.requestor and prop == self.property and raw[16] == 1:
                    self.due = time.time() + 2.0


def nested_dimensions(depth, fanout):
    """The DXF of anonymous dimension blocks nested depth deep, fanout dimensions in each."""
    def dimensions(drawn_by):
        return ''.join('0\nDIMENSION\n8\n0\n2\n*D%d\n10\n%d\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n70\n32\n' % (drawn_by, i)
                       for i in range(fanout))
    text = '0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n'
    text += '0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n8\n0\n'
    for k in range(2, depth + 1):
        text += '0\nBLOCK\n8\n0\n2\n*D%d\n70\n1\n10\n0\n20\n0\n30\n0\n' % k + dimensions(k - 1) + '0\nENDBLK\n8\n0\n'
    return text + '0\nENDSEC\n0\nSECTION\n2\nENTITIES\n' + dimensions(depth) + '0\nENDSEC\n0\nEOF\n'


def many_lines(count):
    body = ''.join('0\nLINE\n8\n0\n10\n%d\n20\n0\n30\n0\n11\n%d\n21\n1\n31\n0\n' % (i, i) for i in range(count))
    return '0\nSECTION\n2\nENTITIES\n' + body + '0\nENDSEC\n0\nEOF\n'


def offer(path):
    """Puts the file on the clipboard as a drawing, as another program does (xclip serves it in
    the background until another program takes the clipboard)."""
    subprocess.run(['xclip', '-selection', 'clipboard', '-t', 'image/vnd.dxf', '-i', path], check=True, timeout=30)
    # xclip serves from a process of its own, which may take the clipboard a moment after the
    # command returned (until then the owner before it, which may never answer, holds it): the
    # drawing is offered once the clipboard lists its type.

    def offered():
        try:
            targets = subprocess.run(['xclip', '-selection', 'clipboard', '-t', 'TARGETS', '-o'], capture_output=True,
                                     text=True, timeout=5).stdout
        except subprocess.TimeoutExpired:
            return False
        return 'image/vnd.dxf' in targets

    check(wait_until(offered, 60), 'xclip did not take the clipboard for %s' % os.path.basename(path))


def peak_mb(pid):
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1]) / 1024.0
    return 0.0


DBusGMainLoop(set_as_default=True)
vexil, folder = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
log_path = os.path.join(folder, 'vexil.log')
log = open(log_path, 'w')
program = subprocess.Popen([vexil], stdout=log, stderr=subprocess.STDOUT)
if not wait_until(lambda: bus.name_has_owner(NAME), 90):
    print('Vexil did not appear on the bus')
    sys.exit(1)


def said(text):
    with open(log_path, errors='replace') as f:
        return text in f.read()


app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
app = dbus.Interface(app_object, APP)
app_props = dbus.Interface(app_object, PROPS)
doc_path = app_props.Get(APP, 'ActiveDocument')
doc = dbus.Interface(bus.get_object(NAME, doc_path), DOC)
model = dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'ModelSpace')

# An owner that never answers: the paste waits for it, the bus does not.
keep = claim_clipboard_and_never_answer()
done = []
doc.SendCommand('_PASTECLIP\n', timeout=120, reply_handler=lambda *a: done.append(True),
                error_handler=lambda e: done.append(e))
pump(1.0)
other = dbus.bus.BusConnection(os.environ['DBUS_SESSION_BUS_ADDRESS'])
version = dbus.Interface(other.get_object(NAME, '/org/vexil/Vexil/Application'), PROPS).Get(APP, 'Version',
                                                                                             timeout=10)
check(version != '', 'a new client was not answered during the paste')
check(not said('did not deliver'), 'the paste ended before the new client was answered')
check(wait_until(lambda: said("The clipboard's owner did not deliver its data in time."), 30),
      'the paste did not say that the owner did not deliver')
check(wait_until(lambda: done, 30), 'the paste did not end')
check(get(model, 'Block', 'Count') == 0, 'the failed paste added %s entities' % get(model, 'Block', 'Count'))

# Six levels of ten dimensions: each block copied once, at once.
nested = os.path.join(folder, 'nested.dxf')
with open(nested, 'w') as f:
    f.write(nested_dimensions(6, 10))
offer(nested)
blocks = dbus.Interface(bus.get_object(NAME, doc_path), PROPS).Get(DOC, 'Blocks')
blocks_before = get(blocks, 'Collection', 'Count')
before = peak_mb(program.pid)
doc.SendCommand('_PASTECLIP 5,5\n', timeout=120)
peak = peak_mb(program.pid)
print('nested paste: peak %.0f MB before, %.0f MB after' % (before, peak))
check(get(model, 'Block', 'Count') == 10, 'the nested paste added %s entities' % get(model, 'Block', 'Count'))
# A block copied once for each reference to it would leave thousands.
check(get(blocks, 'Collection', 'Count') - blocks_before == 6,
      'the nested paste added %d blocks, not 6' % (get(blocks, 'Collection', 'Count') - blocks_before))
check(peak - before < 200.0, 'the nested paste raised the peak from %.0f MB to %.0f MB' % (before, peak))

# A drawing that comes in pieces pastes whole.
large = os.path.join(folder, 'lines.dxf')
with open(large, 'w') as f:
    f.write(many_lines(60000))
check(os.path.getsize(large) > 2 * 1024 * 1024, 'the drawing of lines is smaller than intended')
offer(large)
doc.SendCommand('_PASTECLIP 0,0\n', timeout=120)
check(get(model, 'Block', 'Count') == 60010, 'the large paste left %s entities' % get(model, 'Block', 'Count'))

# An owner that sends its drawing a byte at a time, each in time for its answer: the paste ends
# once the read has taken longer than it may as a whole, and says so.
def told():
    with open(log_path, errors='replace') as f:
        return f.read().count("The clipboard's owner did not deliver its data in time.")


before = told()
trickler = Trickler()
trickler.start()
done = []
doc.SendCommand('_PASTECLIP 0,0\n', timeout=300, reply_handler=lambda *a: done.append(True),
                error_handler=lambda e: done.append(e))
check(wait_until(lambda: told() > before, 200), 'the paste from a trickling owner did not give up')
check(trickler.pieces >= 3, 'the owner sent %d pieces only: the pieces were not taken' % trickler.pieces)
check(wait_until(lambda: done, 60), 'the paste from a trickling owner did not end')
check(get(model, 'Block', 'Count') == 60010, 'the trickled paste changed the drawing')
trickler.stop = True
trickler.join(10)

del keep
doc.Close({'SaveChanges': False}, timeout=120)
quit_and_report(app, program)
