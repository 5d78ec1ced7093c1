#!/usr/bin/python3
"""Writes the DXF fixtures of the document tests with ezdxf (run with /usr/bin/python3).

plan.dxf          an R2000 drawing with two lines and a circle.
named_styles.dxf  an R2000 drawing with named plot styles ($PSTYLEMODE 0): model space and two
                  sheets each with a plot-style table and an entity with a plot-style name, and
                  a block definition whose entity has one too.
damaged.dxf       plan.dxf with the circle's radius tag spoiled ("4x0"): the plain read fails.
"""
import io
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def text_of(doc):
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue()


def write(name, text):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write(text)


doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
msp.add_line((10, 0), (10, 10))
msp.add_circle((5, 5), 2)
plan = text_of(doc)
write("plan.dxf", plan)

lines = plan.split("\n")
start = next(i for i in range(len(lines) - 1) if lines[i].strip() == "0" and lines[i + 1].strip() == "CIRCLE")
for i in range(start + 2, len(lines) - 1, 2):
    if lines[i].strip() == "40":
        lines[i] = " 4x0"
        break
write("damaged.dxf", "\n".join(lines))

doc = ezdxf.new("R2000")
doc.header["$PSTYLEMODE"] = 0
styles = doc.rootdict.get("ACAD_PLOTSTYLENAME")
if styles is None:
    styles = doc.rootdict.add_new_dict("ACAD_PLOTSTYLENAME")
placeholder = styles.get("Normal")
if placeholder is None:
    placeholder = doc.objects.add_placeholder(styles.dxf.handle)
    styles["Normal"] = placeholder
handle = placeholder.dxf.handle
msp = doc.modelspace()
msp.add_line((0, 0), (1, 1))
sheet1 = doc.layout("Layout1")
sheet2 = doc.layouts.new("Sheet2")
sheet1.add_line((0, 0), (2, 2))
sheet2.add_line((0, 0), (3, 3))
doc.blocks.new("PART").add_line((0, 0), (4, 4))
for layout in (doc.layout("Model"), sheet1, sheet2):
    layout.dxf_layout.dxf.current_style_sheet = "monochrome.stb"
# ezdxf leaves the plot-style name of entities out: every LINE gets it after its layer.
lines = text_of(doc).split("\n")
out = []
i = 0
while i < len(lines):
    out.append(lines[i])
    if lines[i].strip() == "0" and i + 1 < len(lines) and lines[i + 1].strip() == "LINE":
        j = i + 1
        while lines[j].strip() != "AcDbEntity":
            j += 1
        j += 1
        while lines[j].strip() != "8":
            j += 2
        out.extend(lines[i + 1:j + 2])
        out.extend(["390", handle])
        i = j + 2
        continue
    i += 1
write("named_styles.dxf", "\n".join(out))
