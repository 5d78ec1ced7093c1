"""What the automation test clients share: starting Vexil and waiting until it is on the bus."""
import subprocess
import sys
import time

import dbus

NAME = 'org.vexil.Vexil'


def start_vexil(program, bus, arguments=()):
    """Starts the program and waits (90 s at most) until it owns its bus name; ends the script
    with 1 when it does not appear."""
    process = subprocess.Popen([program] + list(arguments))
    deadline = time.time() + 90
    while not bus.name_has_owner(NAME):
        if time.time() > deadline or process.poll() is not None:
            print('Vexil did not appear on the bus')
            sys.exit(1)
        time.sleep(0.1)
    return process


problems = []


def check(condition, text):
    """Notes the text as a problem when the condition does not hold."""
    if not condition:
        problems.append(text)


def refused(call, error_name, text):
    """Runs call and notes a problem unless it fails with the D-Bus error error_name."""
    try:
        call()
        problems.append('%s: no error' % text)
    except dbus.DBusException as error:
        check(error.get_dbus_name() == error_name, '%s: %s' % (text, error))


def application(bus):
    """The default application object: its interface and its properties."""
    app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
    return (dbus.Interface(app_object, 'org.vexil.Vexil.Application'),
            dbus.Interface(app_object, 'org.freedesktop.DBus.Properties'))


def quit_and_report(app, program):
    """Quits Vexil and checks that it ends with 0; then prints the problems noted and ends the
    script with 1 when there are any, else prints ok."""
    app.Quit(dbus_interface='org.vexil.Vexil.Application')
    try:
        code = program.wait(60)
    except subprocess.TimeoutExpired:
        program.kill()
        code = 'no end'
    check(code == 0, 'Vexil ended with %s' % code)
    if problems:
        print('\n'.join(problems))
        sys.exit(1)
    print('ok')
