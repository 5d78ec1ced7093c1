#!/usr/bin/python3
"""A drawing whose PDF underlays are small hostile files, opened by a client: forms nested seven
deep, each drawing the next ten times (3 KB), and a page whose stream inflates to 20 MB of fills.
The open answers at once, the program answers every call while the pages are worked on, each
hostile page is given up and told once, and page numbers that name no page (2147483648, -1) are
told, not taken for page 1. A good page shared by underlays of different contrast and fade shows.
Usage: pdf_underlay_answers.py <vexil> <folder>. Exits 0 when everything held, else prints what
did not and exits 1."""
import os
import subprocess
import sys
import time
import zlib

import dbus
from vexil_on_bus import APP, DOCS, HANG_SECONDS, NAME, check, quit_and_report, report_problems

# Longest a single answer may take while pages are worked on.
SECONDS = 5.0


def pdf(objects):
    """A PDF file of the objects (numbered from 1; object 1 the catalog)."""
    data = b'%PDF-1.4\n'
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b'%d 0 obj\n%s\nendobj\n' % (number, body)
    table = len(data)
    data += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    data += b''.join(b'%010d 00000 n \n' % offset for offset in offsets)
    data += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, table)
    return data


def stream(dictionary, content):
    return b'<< %s /Length %d >>\nstream\n%s\nendstream' % (dictionary, len(content), content)


def page_of(content, resources=b'', filtered=False):
    """The objects of a PDF of one page of 600 x 800 points whose content is given."""
    return [b'<< /Type /Catalog /Pages 2 0 R >>', b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
            b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Resources << %s >> >>'
            % resources,
            stream(b'/Filter /FlateDecode' if filtered else b'', content)]


def nested_forms(depth):
    """Forms depth deep, each drawing the next ten times; the last draws a line."""
    objects = page_of(b'/F Do', b'/XObject << /F 5 0 R >>')
    for level in range(depth):
        if level == depth - 1:
            objects.append(stream(b'/Type /XObject /Subtype /Form /BBox [0 0 600 800]', b'0 0 m 600 800 l S'))
        else:
            objects.append(stream(b'/Type /XObject /Subtype /Form /BBox [0 0 600 800] '
                                  b'/Resources << /XObject << /F %d 0 R >> >>' % (6 + level),
                                  b' '.join([b'q /F Do Q'] * 10)))
    return pdf(objects)


def inflating():
    """A page whose stream inflates to 20 MB of fills of the whole page."""
    fills = b'0.5 g 0 0 600 800 re f\n' * (20 * 1024 * 1024 // 23)
    return pdf(page_of(zlib.compress(fills, 9), filtered=True))


vexil, folder = sys.argv[1], sys.argv[2]
files = {'good.pdf': pdf(page_of(b'1 0 0 rg 0 0 300 800 re f')), 'nested.pdf': nested_forms(7),
         'inflating.pdf': inflating()}
for name, data in files.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
check(len(files['nested.pdf']) < 4096 and len(files['inflating.pdf']) < 200 * 1024,
      'the hostile files are not small: %d, %d bytes' % (len(files['nested.pdf']), len(files['inflating.pdf'])))

# Underlays: the good page three times with other colours, the two hostile pages, and the good
# file with pages that are none.
underlays = [('good.pdf', '1', 100, 0), ('good.pdf', '1', 60, 30), ('good.pdf', '1', 20, 80),
             ('nested.pdf', '1', 100, 0), ('inflating.pdf', '1', 100, 0),
             ('good.pdf', '2147483648', 100, 0), ('good.pdf', '-1', 100, 0)]
objects, entities = '', ''
for i, (name, page, contrast, fade) in enumerate(underlays):
    definition, reference = 0x40 + i, 0x140 + i
    objects += ('0\nPDFDEFINITION\n5\n%X\n330\nC\n100\nAcDbUnderlayDefinition\n1\n%s\n2\n%s\n'
                % (definition, os.path.join(folder, name), page))
    entities += ('0\nPDFUNDERLAY\n5\n%X\n8\n0\n100\nAcDbUnderlayReference\n340\n%X\n10\n%d\n20\n0\n30\n0\n'
                 '41\n10\n42\n10\n43\n10\n50\n0\n280\n2\n281\n%d\n282\n%d\n'
                 % (reference, definition, 100 * i, contrast, fade))
drawing = os.path.join(folder, 'underlays.dxf')
with open(drawing, 'w') as f:
    f.write('0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n' + objects
            + '0\nENDSEC\n0\nSECTION\n2\nENTITIES\n' + entities + '0\nENDSEC\n0\nEOF\n')

# The program, its output kept where the client reads it.
log_path = os.path.join(folder, 'vexil.log')
log = open(log_path, 'wb')
bus = dbus.SessionBus()
program = subprocess.Popen([vexil], stdout=log, stderr=subprocess.STDOUT)
deadline = time.time() + HANG_SECONDS
while not bus.name_has_owner(NAME):
    if time.time() > deadline or program.poll() is not None:
        print('Vexil did not appear on the bus')
        sys.exit(1)
    time.sleep(0.1)
app_object = bus.get_object(NAME, '/org/vexil/Vexil/Application')
app = dbus.Interface(app_object, APP)
app_props = dbus.Interface(app_object, 'org.freedesktop.DBus.Properties')
docs = dbus.Interface(bus.get_object(NAME, app_props.Get(APP, 'Documents')), DOCS)


def printed():
    with open(log_path, 'rb') as f:
        return f.read().decode('utf-8', 'replace')


started = time.time()
docs.Open(drawing, {}, timeout=600)
opened = time.time() - started
check(opened < 30, 'opening the drawing took %.0f s' % opened)

# Until both hostile pages are given up (a generous limit only a hang reaches), every call is
# answered at once.
given_up = ['Page 1 of the PDF file "%s" takes too much work to draw' % os.path.join(folder, name)
            for name in ('nested.pdf', 'inflating.pdf')]
slowest = 0.0
deadline = time.time() + 300
while not all(text in printed() for text in given_up) and time.time() < deadline:
    asked = time.time()
    app_props.Get(APP, 'Version', timeout=120)
    slowest = max(slowest, time.time() - asked)
    time.sleep(0.1)
check(slowest < SECONDS, 'an answer took %.1f s while the pages were worked on' % slowest)
output = printed()
for text in given_up:
    check(output.count(text) == 1, 'not told once: %s\n%s' % (text, output))
for page in ('2147483648', '-1'):
    text = 'The PDF file "%s" has no page %s' % (os.path.join(folder, 'good.pdf'), page)
    check(text in output, 'not told: %s\n%s' % (text, output))
check('has no page 1;' not in output and 'good.pdf" cannot' not in output,
      'the good page was not shown:\n%s' % output)
quit_and_report(app, program)
