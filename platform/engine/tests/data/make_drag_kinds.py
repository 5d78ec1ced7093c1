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
  fit points (with the material "Global").
Then a multileader with text in style "Notes" and one with block "TAG" as content (both in
multileader style "Callout", made here); an image of "site.png" (its definition) scaled and
rotated, clipped; a wipeout; and on the sheet "Layout1" a viewport (number 2) showing model
space around (50, 0), with layer Parts frozen in it. The handles of these are printed.
"""
import os
import ezdxf
from ezdxf.math import Vec2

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
    fitted = msp.add_spline(fit_points=[(110, 0), (112, 3), (115, 1), (118, 4)], dxfattribs=on)
    fitted.dxf.material_handle = doc.materials.get("Global").dxf.handle

    from ezdxf.render import mleader
    callout = doc.mleader_styles.duplicate_entry("Standard", "Callout")
    callout.dxf.char_height = 1.25
    callout.dxf.arrow_head_size = 0.5
    text = msp.add_multileader_mtext("Callout", dxfattribs=on)
    text.set_content("Valve 3", style="Notes", char_height=1.25)
    text.add_leader_line(mleader.ConnectionSide.left, [Vec2(120, -5), Vec2(125, 0)])
    text.build(insert=Vec2(130, 2))
    block = msp.add_multileader_block("Callout", dxfattribs=on)
    block.set_content(name="TAG", scale=0.5, alignment=mleader.BlockAlignment.center_extents)
    block.set_attribute("NUMBER", "7")
    block.add_leader_line(mleader.ConnectionSide.left, [Vec2(140, -5)])
    block.build(insert=Vec2(145, 0))

    site = doc.add_image_def(filename="site.png", size_in_pixel=(64, 32))
    image = msp.add_image(site, insert=(150, 0), size_in_units=(8, 4), rotation=30, dxfattribs=on)
    image.set_boundary_path([(0, 0), (40, 0), (40, 30), (0, 30)])
    msp.add_wipeout([(160, 0), (166, 0), (166, 3), (160, 3)], dxfattribs=on)

    sheet = doc.layouts.get("Layout1")
    viewport = sheet.add_viewport(center=(100, 80), size=(60, 40), view_center_point=(50, 0), view_height=30,
                                  dxfattribs=on)
    viewport.frozen_layers = ["Parts"]
    viewport.dxf.view_twist_angle = 10
    for e in (text.multileader, block.multileader, image, msp[-1], viewport):
        print(e.dxftype(), e.dxf.handle)
    return doc


if __name__ == "__main__":
    build().saveas(os.path.join(HERE, "drag_kinds.dxf"))
