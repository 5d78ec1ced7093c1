"""What the automation test clients share: starting Vexil and waiting until it is on the bus."""
import subprocess
import sys
import time

import dbus

NAME = 'org.vexil.Vexil'
APP = 'org.vexil.Vexil.Application'
DOCS = 'org.vexil.Vexil.Documents'
DOC = 'org.vexil.Vexil.Document'
PROPS = 'org.freedesktop.DBus.Properties'
FAILED = 'org.vexil.Vexil.Error.Failed'
INVALID_ARGS = 'org.freedesktop.DBus.Error.InvalidArgs'
TYPE_MISMATCH = 'org.vexil.Vexil.Error.TypeMismatch'
# How long a wait for the program may last: only a hang reaches it, however busy the machine.
HANG_SECONDS = 600


def start_vexil(program, bus, arguments=()):
    """Starts the program and waits until it owns its bus name; ends the script with 1 when it
    ends first or a hang's limit passed."""
    process = subprocess.Popen([program] + list(arguments))
    deadline = time.time() + HANG_SECONDS
    while not bus.name_has_owner(NAME):
        if time.time() > deadline or process.poll() is not None:
            print('Vexil did not appear on the bus')
            sys.exit(1)
        time.sleep(0.1)
    return process


problems = []


def pump(seconds=0.0):
    """Runs the GLib main loop's pending work (signals heard, replies of calls made without
    waiting) for the given seconds, at least once."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.time() >= end:
            return
        time.sleep(0.02)


def wait_until(condition, seconds=HANG_SECONDS):
    """Pumps the main loop until condition() holds or a hang's limit has passed; condition()'s
    last value. A shorter limit a caller gives is raised to the hang's: a busy machine may take
    long for what the condition waits for."""
    deadline = time.time() + max(seconds, HANG_SECONDS)
    while not condition() and time.time() < deadline:
        pump(0.1)
    return condition()


def check(condition, text):
    """Notes the text as a problem when the condition does not hold."""
    if not condition:
        problems.append(text)


def refused(call, error_name, text):
    """Runs call and notes a problem unless it fails with the D-Bus error error_name; gives the
    error's message ('' when the call did not fail)."""
    try:
        call()
        problems.append('%s: no error' % text)
    except dbus.DBusException as error:
        check(error.get_dbus_name() == error_name, '%s: %s' % (text, error))
        return error.get_dbus_message() or ''
    return ''


def application(bus):
    """The default application object: its interface and its properties."""
    app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
    return (dbus.Interface(app_object, 'org.vexil.Vexil.Application'),
            dbus.Interface(app_object, 'org.freedesktop.DBus.Properties'))


def get(path, interface, prop, bus=None):
    """A property of the object at path; interface without its "org.vexil.Vexil." prefix."""
    return (bus or dbus.SessionBus()).get_object(NAME, path).Get('org.vexil.Vexil.' + interface, prop,
                                                                 dbus_interface=PROPS)


def put(path, interface, prop, value, bus=None):
    """Sets a property of the object at path; interface without its prefix."""
    (bus or dbus.SessionBus()).get_object(NAME, path).Set('org.vexil.Vexil.' + interface, prop, value,
                                                          dbus_interface=PROPS)


def call(path, interface, member, *args, bus=None):
    """Calls a member of the object at path; interface without its prefix."""
    return getattr((bus or dbus.SessionBus()).get_object(NAME, path), member)(
        *args, dbus_interface='org.vexil.Vexil.' + interface)


def main_group(bus, app_props):
    """The path of the main customisation group (type 0) among the loaded menu groups."""
    groups = app_props.Get(APP, 'MenuGroups')
    for i in range(get(groups, 'MenuGroups', 'Count', bus)):
        group = call(groups, 'MenuGroups', 'Item', dbus.Int32(i), bus=bus)
        if get(group, 'MenuGroup', 'Type', bus) == 0:
            return group
    return None


def quit_and_report(app, program, report=True):
    """Quits Vexil and checks that it ends with 0; then, unless told not to report yet, prints the
    problems noted and ends the script with 1 when there are any, else prints ok."""
    app.Quit(dbus_interface='org.vexil.Vexil.Application')
    check_ends(program)
    if report:
        report_problems()


def check_ends(program):
    """Checks that the program ends (within a minute) with 0."""
    try:
        code = program.wait(60)
    except subprocess.TimeoutExpired:
        program.kill()
        code = 'no end'
    check(code == 0, 'Vexil ended with %s' % code)


APP_PATH = '/org/vexil/Vexil/Application'


def start_client(main_loop=False):
    """The start every client shares: the program and the work folder from the command line, the
    session bus (with the GLib main loop, to hear signals, when asked), the program started on it
    and its default application object: (vexil, folder, bus, program, app, app_props)."""
    if main_loop:
        from dbus.mainloop.glib import DBusGMainLoop
        DBusGMainLoop(set_as_default=True)
    vexil, folder = sys.argv[1], sys.argv[2]
    bus = dbus.SessionBus()
    program = start_vexil(vexil, bus)
    app, app_props = application(bus)
    return vexil, folder, bus, program, app, app_props


def hear_commands(bus):
    """Listens for the command signals of the program's name (BeginCommand and the three that
    end a command) on every object; the list it fills with (path, member, command name)."""
    heard = []
    for member in ('BeginCommand', 'EndCommand', 'CommandCancelled', 'CommandFailed'):
        bus.add_signal_receiver(lambda *args, **kw: heard.append((kw['path'], kw['member'], str(args[0]))),
                                signal_name=member, bus_name=NAME, path_keyword='path', member_keyword='member')
    return heard


def report_problems():
    """Prints the problems noted and ends the script with 1 when there are any, else prints ok."""
    if problems:
        print('\n'.join(problems))
        sys.exit(1)
    print('ok')
