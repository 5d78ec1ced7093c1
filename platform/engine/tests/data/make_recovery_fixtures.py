#!/usr/bin/python3
"""Writes the damaged DXF fixtures of the engine's recovery tests with ezdxf (run with
/usr/bin/python3), then damages them the way a broken disk or a broken writer would.

damaged_code.dxf   three lines on "Walls" and a circle; the circle's radius group code reads
                   "4x0", so the plain read fails and recovery leaves the circle out.
no_layer.dxf       the same drawing, readable, where the second line has no layer (group 8).
truncated.dxf      the same drawing cut off in the middle of the OBJECTS section.
"""
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def drawing():
    doc = ezdxf.new("R2000")
    doc.layers.add("Walls", color=1)
    msp = doc.modelspace()
    for i in range(3):
        msp.add_line((i, 0), (i, 10), dxfattribs={"layer": "Walls"})
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "Walls"})
    stream = __import__("io").StringIO()
    doc.write(stream)
    return stream.getvalue().split("\n")


def entity_start(lines, kind, nth=0):
    seen = 0
    for i in range(0, len(lines) - 1):
        if lines[i].strip() == "0" and lines[i + 1].strip() == kind:
            if seen == nth:
                return i
            seen += 1
    raise SystemExit("no " + kind)


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write("\n".join(lines))


lines = drawing()
circle = entity_start(lines, "CIRCLE")
for i in range(circle + 2, len(lines) - 1, 2):
    if lines[i].strip() == "40":
        lines[i] = " 4x0"
        break
write("damaged_code.dxf", lines)

lines = drawing()
line = entity_start(lines, "LINE", 1)
for i in range(line + 2, len(lines) - 1, 2):
    if lines[i].strip() == "8":
        del lines[i:i + 2]
        break
write("no_layer.dxf", lines)

lines = drawing()
objects = next(i for i in range(len(lines) - 1) if lines[i].strip() == "OBJECTS")
write("truncated.dxf", lines[:objects + 40])
