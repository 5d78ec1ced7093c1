#!/usr/bin/python3
"""Writes the DXF fixtures of the engine's DXF tests with ezdxf (run with /usr/bin/python3).

Every drawing holds the same content, so that one set of expectations serves all:
layers "Walls" (red, DASHED) and "Text" (blue), lines, circles, arcs, polylines, text, a block
"DOOR" with two attribute definitions and two references with attributes, and (R2000 and
later) two paper layouts "Sheet A" and "Sheet B" with a line and a circle on them.
"""
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def build(version):
    doc = ezdxf.new(version, setup=True)
    doc.header["$INSUNITS"] = 4
    doc.header["$LTSCALE"] = 2.5
    doc.header["$TEXTSIZE"] = 3.5
    doc.header["$CLAYER"] = "0"
    doc.layers.add("Walls", color=1, linetype="DASHED")
    doc.layers.add("Text", color=5)
    msp = doc.modelspace()
    for i in range(5):
        msp.add_line((i, 0, 0), (i, 10, 0), dxfattribs={"layer": "Walls"})
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "Walls", "color": 3})
    msp.add_arc((30, 30), 4, 10, 80)
    if version != "R12":
        msp.add_lwpolyline([(0, 0), (10, 0, 0.5), (10, 10), (0, 10)], format="xyb", close=True)
        msp.add_ellipse((50, 50), major_axis=(10, 0), ratio=0.5)
    msp.add_polyline2d([(0, 0), (5, 5), (10, 0)])
    msp.add_polyline3d([(0, 0, 0), (5, 5, 5), (10, 0, 10)])
    msp.add_text("Hello DXF", dxfattribs={"layer": "Text", "height": 2.5, "insert": (1, 2)})
    msp.add_text("Grüße", dxfattribs={"layer": "Text", "height": 1.0, "insert": (1, 5)})
    door = doc.blocks.new("DOOR", base_point=(0, 0))
    door.add_line((0, 0), (1, 0))
    door.add_line((1, 0), (1, 2))
    door.add_attdef("NUMBER", (0, 3), dxfattribs={"height": 0.5})
    door.add_attdef("WIDTH", (0, 4), dxfattribs={"height": 0.5})
    for n, x in (("D1", 100), ("D2", 110)):
        ref = msp.add_blockref("DOOR", (x, 0), dxfattribs={"rotation": 90})
        ref.add_attrib("NUMBER", n, (x, 3))
        ref.add_attrib("WIDTH", "0.9", (x, 4))
    if version != "R12":
        a = doc.layouts.new("Sheet A")
        a.add_line((0, 0), (100, 100))
        b = doc.layouts.new("Sheet B")
        b.add_circle((50, 50), 25)
        if "Layout1" in doc.layouts:
            doc.layouts.delete("Layout1")
    return doc


def main():
    for version, name in (("R12", "ezdxf_r12.dxf"), ("R2000", "ezdxf_r2000.dxf"), ("R2010", "ezdxf_r2010.dxf")):
        build(version).saveas(os.path.join(HERE, name))
    build("R2010").saveas(os.path.join(HERE, "ezdxf_r2010_binary.dxf"), fmt="bin")
    with open(os.path.join(HERE, "ezdxf_r2000.dxf"), "rb") as f:
        data = f.read()
    with open(os.path.join(HERE, "ezdxf_r2000_crlf.dxf"), "wb") as f:
        f.write(data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))


if __name__ == "__main__":
    main()
