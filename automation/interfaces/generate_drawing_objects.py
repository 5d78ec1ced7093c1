#!/usr/bin/python3
"""Writes the introspection files of the drawing objects' interfaces from DrawingObjects.table:
one org.vexil.Vexil.<interface>.xml per interface into the output folder, and a resource file
listing them. Usage: generate_drawing_objects.py <table> <output folder> <qrc file>."""
import os
import re
import sys
from xml.sax.saxutils import quoteattr

NAME = re.compile(r'^[A-Za-z_][A-Za-z0-9_]*$')
TYPE = re.compile(r'^(a{sv}|a*[sidbnoyvq]|aad)$')
METHOD = re.compile(r'^m\s+(\w+)\((.*?)\)\s*(?:->\s*([^!*]*))?\s*(!?)\s*(\*?)\s*$')
PROPERTY = re.compile(r'^p\s+(\w+)\s+(\S+)\s+(r|rw)\s*(\*?)\s*$')


class TableError(Exception):
    pass


def args(text, where):
    out = []
    for part in re.split(r'[,\s]+', text.strip()):
        if not part:
            continue
        name, _, kind = part.partition(':')
        if not NAME.match(name) or not TYPE.match(kind):
            raise TableError('%s: "%s" is no argument' % (where, part))
        out.append((name, kind))
    return out


def read(path):
    interfaces = []
    current = None
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            where = '%s:%d' % (path, number)
            line = line.split('#', 1)[0].rstrip()
            if not line.strip():
                continue
            if line.startswith('interface '):
                words = line.split()[1:]
                name = words[0] if words else ''
                if not NAME.match(name) or any(i[0] == name for i in interfaces) or words[1:] not in ([], ['forwarded']):
                    raise TableError('%s: bad or repeated interface %s' % (where, name))
                current = (name, [], words[1:] == ['forwarded'])
                interfaces.append(current)
                continue
            if current is None:
                raise TableError('%s: a member before any interface' % where)
            names = [m['name'] for m in current[1]]
            m = METHOD.match(line)
            p = PROPERTY.match(line)
            if m:
                member = {'kind': 'm', 'name': m.group(1), 'in': args(m.group(2), where),
                          'out': args(m.group(3) or '', where), 'changes': m.group(4) == '!',
                          'offered': m.group(5) != '*'}
            elif p:
                if not TYPE.match(p.group(2)):
                    raise TableError('%s: bad type %s' % (where, p.group(2)))
                member = {'kind': 'p', 'name': p.group(1), 'type': p.group(2), 'write': p.group(3) == 'rw',
                          'offered': p.group(4) != '*'}
            else:
                raise TableError('%s: cannot read "%s"' % (where, line))
            if member['name'] in names:
                raise TableError('%s: %s repeated' % (where, member['name']))
            current[1].append(member)
    return interfaces


def xml(name, members):
    lines = ['<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"',
             ' "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">',
             '<!-- Made from DrawingObjects.table; not to be edited. -->',
             '<node>', '  <interface name="org.vexil.Vexil.%s">' % name]
    offered = '    <annotation name="org.vexil.Vexil.NotSupported" value="true"/>'
    for m in members:
        notes = []
        if m['kind'] == 'p':
            if not m['offered']:
                notes.append(offered)
            access = 'readwrite' if m['write'] else 'read'
            head = '    <property name=%s type=%s access="%s"' % (quoteattr(m['name']), quoteattr(m['type']), access)
            lines.append(head + ('>' if notes else '/>'))
            if notes:
                lines += ['  ' + n for n in notes] + ['    </property>']
            continue
        body = ['      <arg name=%s type=%s direction="in"/>' % (quoteattr(a), quoteattr(t)) for a, t in m['in']]
        body += ['      <arg name=%s type=%s direction="out"/>' % (quoteattr(a), quoteattr(t)) for a, t in m['out']]
        if m['changes']:
            body.append('      <annotation name="org.vexil.Vexil.ChangesDrawing" value="true"/>')
        if not m['offered']:
            body.append('  ' + offered)
        if body:
            lines += ['    <method name=%s>' % quoteattr(m['name'])] + body + ['    </method>']
        else:
            lines.append('    <method name=%s/>' % quoteattr(m['name']))
    lines += ['  </interface>', '</node>', '']
    return '\n'.join(lines)


def main():
    table, folder, qrc = sys.argv[1], sys.argv[2], sys.argv[3]
    try:
        interfaces = read(table)
    except TableError as error:
        sys.stderr.write('%s\n' % error)
        return 1
    os.makedirs(folder, exist_ok=True)
    files = []
    for name, members, forwarded in interfaces:
        if forwarded:
            continue
        file_name = 'org.vexil.Vexil.%s.xml' % name
        text = xml(name, members)
        target = os.path.join(folder, file_name)
        # Written only when changed, so that what depends on them is not made again for nothing.
        if not os.path.exists(target) or open(target, encoding='utf-8').read() != text:
            with open(target, 'w', encoding='utf-8') as out:
                out.write(text)
        files.append(file_name)
    resources = ['<RCC>', '  <qresource prefix="/dbus-1">']
    resources += ['    <file alias="interfaces/%s">%s</file>' % (f, os.path.join(folder, f)) for f in files]
    resources += ['  </qresource>', '</RCC>', '']
    text = '\n'.join(resources)
    if not os.path.exists(qrc) or open(qrc, encoding='utf-8').read() != text:
        with open(qrc, 'w', encoding='utf-8') as out:
            out.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
