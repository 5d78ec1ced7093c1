#!/usr/bin/python3
"""Writes the DXF fixtures of the host services' opening tests with ezdxf (run with
/usr/bin/python3).

plan.v2.dxf      three lines and a circle whose radius group code reads "4x0": the plain read
                 fails, recovery leaves the circle out (the name has a dot inside its base name).
aligned.dxf      texts whose insertion points were left at the origin by their writer: a
                 right-aligned TEXT, a centred ATTRIB of a block reference, and a right-aligned
                 TEXT inside an anonymous block (which is left alone).
old_r12.dxf      an R12 drawing with one line (no plot-style mode of its own).
named_r2000.dxf  an R2000 drawing with named plot styles ($PSTYLEMODE 0) and one line.
active_one.dxf   model space active, one "*ACTIVE" viewport record at (0.1,0.1)-(0.9,0.9) with
                 render mode 3.
active_two.dxf   the same with a second "*ACTIVE" record (a split window).
"""
import io
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, text):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write(text)


def text_of(doc):
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue()


# Damaged drawing.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(3):
    msp.add_line((i, 0), (i, 10))
msp.add_circle((20, 20), 5)
lines = text_of(doc).split("\n")
start = next(i for i in range(len(lines) - 1) if lines[i].strip() == "0" and lines[i + 1].strip() == "CIRCLE")
for i in range(start + 2, len(lines) - 1, 2):
    if lines[i].strip() == "40":
        lines[i] = " 4x0"
        break
write("plan.v2.dxf", "\n".join(lines))

# Texts to align: the insertion point is left at the origin on purpose.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_text("ABCD", dxfattribs={"height": 2.0, "insert": (0, 0), "halign": 2, "align_point": (10, 20)})
tag = doc.blocks.new("TAG")
tag.add_attdef("NO", (0, 0), dxfattribs={"height": 1.0})
ref = msp.add_blockref("TAG", (50, 50))
attrib = ref.add_attrib("NO", "XY", (0, 0))
attrib.dxf.height = 1.0
attrib.dxf.halign = 1
attrib.dxf.align_point = (60, 70)
anonymous = doc.blocks.new_anonymous_block()
anonymous.add_text("ABCD", dxfattribs={"height": 2.0, "insert": (0, 0), "halign": 2, "align_point": (10, 20)})
write("aligned.dxf", text_of(doc))

# Versions for the plot-style mode.
doc = ezdxf.new("R12")
doc.modelspace().add_line((0, 0), (1, 1))
write("old_r12.dxf", text_of(doc))
doc = ezdxf.new("R2000")
doc.header["$PSTYLEMODE"] = 0
doc.modelspace().add_line((0, 0), (1, 1))
write("named_r2000.dxf", text_of(doc))

# Viewport configurations.
for name, count in (("active_one.dxf", 1), ("active_two.dxf", 2)):
    doc = ezdxf.new("R2000")
    records = doc.viewports.get_config("*ACTIVE")
    while len(records) < count:
        doc.viewports.new("*ACTIVE")
        records = doc.viewports.get_config("*ACTIVE")
    for record in records:
        record.dxf.lower_left = (0.1, 0.1)
        record.dxf.upper_right = (0.9, 0.9)
        record.dxf.render_mode = 3
    doc.modelspace().add_line((0, 0), (1, 1))
    write(name, text_of(doc))
