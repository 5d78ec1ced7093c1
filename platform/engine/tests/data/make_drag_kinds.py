#!/usr/bin/python3
"""Writes drag_kinds.dxf with ezdxf (run with /usr/bin/python3): one entity of each kind that
owns or names more than itself, for the tests of copying entities into another drawing.

Layer "Parts" (green, linetype DASHED); text style "Notes" (font romans.shx, width 0.8);
dimension style "Arch" (text style "Notes", arrow block "_Dot" made by ezdxf). Model space,
in this order, with these handles written to the file by ezdxf:
  a 2D polyline with a bulge and widths; a 3D polyline; a reference to block "TAG" (a circle
  and two attribute definitions) with two attributes on layer Parts; a linear dimension in
  style Arch with its block; a hatch (pattern ANSI31, a polyline loop and a loop of a line, an
  arc and a line); a leader in style Arch; a spline by control points (rational) and one by
  fit points.
"""
import os
import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def build():
    doc = ezdxf.new("R2010", setup=True)
    doc.layers.add("Parts", color=3, linetype="DASHED")
    doc.styles.add("Notes", font="romans.shx").dxf.width = 0.8
    arch = doc.dimstyles.new("Arch")
    arch.dxf.dimtxsty = "Notes"
    arch.dxf.dimtxt = 1.5
    arch.dxf.dimasz = 0.75
    arch.set_arrows(blk="DOT")
    msp = doc.modelspace()
    on = {"layer": "Parts"}
    msp.add_polyline2d([(0, 0, 0.5, 0.5, 0.3), (5, 5, 0.2, 0.1, 0), (10, 0, 0, 0, 0)],
                       format="xyseb", dxfattribs=on)
    msp.add_polyline3d([(0, 0, 0), (5, 5, 5), (10, 0, 10)], dxfattribs=on).close(True)
    tag = doc.blocks.new("TAG", base_point=(0, 0))
    tag.add_circle((0, 0), 2)
    tag.add_attdef("NUMBER", (-1, 0), dxfattribs={"height": 0.5, "style": "Notes"})
    tag.add_attdef("ROOM", (-1, -1), dxfattribs={"height": 0.4})
    ref = msp.add_blockref("TAG", (30, 5), dxfattribs={"rotation": 15, "xscale": 2, "yscale": 2})
    ref.add_auto_attribs({"NUMBER": "12", "ROOM": "Kitchen"})
    for a in ref.attribs:
        a.dxf.layer = "Parts"
    dim = msp.add_linear_dim(base=(40, 8), p1=(40, 0), p2=(50, 0), dimstyle="Arch", dxfattribs=on)
    dim.render()
    hatch = msp.add_hatch(color=1, dxfattribs=on)
    hatch.set_pattern_fill("ANSI31", scale=0.5, angle=0)
    hatch.paths.add_polyline_path([(60, 0), (70, 0, 0.4), (70, 10), (60, 10)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((62, 2), (66, 2))
    edges.add_arc((66, 4), radius=2, start_angle=-90, end_angle=90)
    edges.add_line((66, 6), (62, 2))
    hatch.set_seed_points([(61, 1)])
    msp.add_leader([(80, 0), (85, 5), (90, 5)], dimstyle="Arch", dxfattribs=on)
    msp.add_rational_spline([(100, 0), (102, 4), (106, 4), (108, 0)], weights=[1, 2, 2, 1], degree=3, dxfattribs=on)
    msp.add_spline(fit_points=[(110, 0), (112, 3), (115, 1), (118, 4)], dxfattribs=on)
    return doc


if __name__ == "__main__":
    build().saveas(os.path.join(HERE, "drag_kinds.dxf"))
