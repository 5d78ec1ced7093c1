#!/usr/bin/python3
"""MENULOAD of a large older menu file, whole program: its resident and peak memory (VmRSS,
VmHWM) at an empty start, after the client has loaded the menu file (MenuGroups.Load, what
MENULOAD does: the file converted, its group file written beside it, the group kept), and at the
next start, which reads the group written. Run on a session bus of its own, offscreen, in a
fresh home: dbus-run-session -- bench/customisation/menuload_memory.py BUILD_DIR [ENTRIES]"""
import os
import subprocess
import sys
import tempfile
import time

import dbus

NAME = 'org.vexil.Vexil'
APP = 'org.vexil.Vexil.Application'
PROPS = 'org.freedesktop.DBus.Properties'


def menu_text(lines):
    """The section-form menu of the customisation benchmarks: popups of 20 entries each."""
    out = ['***MENUGROUP=BENCH\n']
    n, pop = 1, 1
    while n < lines:
        out.append('***POP%d\n**P%d\nID_P%d [Popup %d]\n' % ((pop % 499 + 1,) * 4))
        n += 3
        i = 0
        while i < 20 and n < lines:
            out.append('[--]\n' if i % 7 == 6 else 'ID_E%d_%d [Entry %d]^C^C_LINE %d,%d\n' % (pop, i, i, pop, i))
            i += 1
            n += 1
        pop += 1
    return ''.join(out)


def memory(pid):
    values = {}
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            key = line.split(':')[0]
            if key in ('VmRSS', 'VmHWM'):
                values[key] = int(line.split()[1]) / 1024.0
    return values


def start(program, bus):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 120
    while not bus.name_has_owner(NAME):
        if time.time() > deadline or process.poll() is not None:
            sys.exit('the program did not appear on the bus')
        time.sleep(0.1)
    props = dbus.Interface(bus.get_object(NAME, '/org/vexil/Vexil/Application'), PROPS)
    props.Get(APP, 'Version', timeout=120)  # answered: the start is over
    time.sleep(2)
    return process, props


def stop(process, bus):
    bus.get_object(NAME, '/org/vexil/Vexil/Application').Quit(dbus_interface=APP, timeout=120)
    process.wait(120)


def main():
    build = sys.argv[1]
    entries = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    program = os.path.join(build, 'bin', 'vexil')
    home = tempfile.mkdtemp(prefix='menuload.')
    for key, sub in (('HOME', ''), ('XDG_CONFIG_HOME', '.config'), ('XDG_DATA_HOME', '.local/share'),
                     ('XDG_CACHE_HOME', '.cache'), ('XDG_RUNTIME_DIR', 'run')):
        os.environ[key] = os.path.join(home, sub)
        os.makedirs(os.environ[key], mode=0o700, exist_ok=True)
    os.environ['QT_QPA_PLATFORM'] = 'offscreen'
    menu = os.path.join(home, 'big.mnu')
    with open(menu, 'w') as f:
        f.write(menu_text(entries))
    bus = dbus.SessionBus()

    process, props = start(program, bus)
    empty = memory(process.pid)
    groups = bus.get_object(NAME, props.Get(APP, 'MenuGroups'))
    began = time.time()
    groups.Load(menu, dbus.Dictionary({}, signature='sv'), dbus_interface='org.vexil.Vexil.MenuGroups', timeout=600)
    seconds = time.time() - began
    time.sleep(2)
    loaded = memory(process.pid)
    stop(process, bus)
    group_file = os.path.join(home, 'big.xml')

    process, props = start(program, bus)
    again = memory(process.pid)
    stop(process, bus)

    print('menu file %.2f MB, %d lines; group file %.2f MB; MenuGroups.Load %.2f s' %
          (os.path.getsize(menu) / 1048576.0, entries, os.path.getsize(group_file) / 1048576.0, seconds))
    for what, m in (('empty start', empty), ('after the load', loaded), ('next start', again)):
        print('%-15s VmRSS %7.1f MB  VmHWM %7.1f MB' % (what, m['VmRSS'], m['VmHWM']))


main()
