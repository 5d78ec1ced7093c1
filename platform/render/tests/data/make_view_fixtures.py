#!/usr/bin/python3
"""Writes the DXF fixture of the view tests with ezdxf (run with /usr/bin/python3).

view_sample.dxf: model space within (0, 0)..(100, 100), each entity kind in its own colour and
place, so that a test can look for its pixels:
  - layer "Red" (colour 1) with a line ByLayer from (10, 10) to (40, 10);
  - a green (3) circle at (70, 20), radius 8; a yellow (2) arc at (20, 40), radius 6, 0..180;
  - a cyan (4) lightweight polyline (50, 40)-(60, 40) bulge 1 -(60, 50), open;
  - a magenta (6) ellipse at (80, 50), major axis (10, 0), ratio 0.5;
  - a blue (5) spline through (10, 60), (20, 70), (30, 60), (40, 70);
  - a block "MARK" (a ByBlock square 0..4 and an attribute definition "TAG") inserted at
    (60, 70) scale 2 in colour 30 with its attribute "M1";
  - a text "ABC" of height 5 at (10, 85) in colour 1;
  - a white solid hatch (85, 85)..(95, 95).
A sheet "Plan" holds a viewport showing model space around (50, 50).
"""
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def build():
    doc = ezdxf.new("R2010", setup=True)
    doc.layers.add("Red", color=1)
    msp = doc.modelspace()
    msp.add_line((10, 10), (40, 10), dxfattribs={"layer": "Red"})
    msp.add_circle((70, 20), 8, dxfattribs={"color": 3})
    msp.add_arc((20, 40), 6, 0, 180, dxfattribs={"color": 2})
    msp.add_lwpolyline([(50, 40, 1.0), (60, 40, 0), (60, 50, 0)], format="xyb", dxfattribs={"color": 4})
    msp.add_ellipse((80, 50), major_axis=(10, 0), ratio=0.5, dxfattribs={"color": 6})
    msp.add_spline([(10, 60), (20, 70), (30, 60), (40, 70)], dxfattribs={"color": 5})
    mark = doc.blocks.new("MARK", base_point=(0, 0))
    mark.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)], close=True, dxfattribs={"color": 0})
    mark.add_attdef("TAG", (0, 5), dxfattribs={"height": 1.0})
    ref = msp.add_blockref("MARK", (60, 70), dxfattribs={"color": 30, "xscale": 2, "yscale": 2})
    ref.add_auto_attribs({"TAG": "M1"})
    msp.add_text("ABC", dxfattribs={"height": 5, "insert": (10, 85), "color": 1})
    hatch = msp.add_hatch(color=7)
    hatch.paths.add_polyline_path([(85, 85), (95, 85), (95, 95), (85, 95)], is_closed=True)
    doc.set_modelspace_vport(height=110, center=(50, 50))
    sheet = doc.layouts.new("Plan")
    sheet.add_viewport(center=(100, 100), size=(100, 100), view_center_point=(50, 50), view_height=100)
    doc.saveas(os.path.join(HERE, "view_sample.dxf"))


if __name__ == "__main__":
    build()
