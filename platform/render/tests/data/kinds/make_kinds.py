#!/usr/bin/python3
"""Writes the DXF drawings of the entity-kind tests with ezdxf (run with /usr/bin/python3).

Each drawing holds one kind at a known place within (0, 0)..(100, 100) of model space, in its
own colour, so that a test can look for its pixels:
  mtext.dxf           green (3) multiline text "Hello" at (10, 80), height 5, top left, with a red
                      "{\\C1;red}" group and a stacked fraction; cyan (4) "MID" centred at (50, 30)
  mtext_wrap.dxf      white text "aaaa bbbb cccc" height 5 wrapped at width 20 from (10, 90)
  dimension.dxf       a linear dimension from (20, 10) to (80, 10), its line at y 30, with its block
  dimension_noblock.dxf  the same dimension without a block
  dimension_diameter.dxf  the dimension without a block, its text "%%c<>" (a diameter sign before
                      the measurement)
  hatch_solid.dxf     red (1) solid square (20, 20)..(80, 80) with an island (40, 40)..(60, 60)
  hatch_pattern.dxf   green (3) ANSI31 hatch of the same square and island, scale 1
  hatch_gradient.dxf  linear gradient red to blue over (20, 20)..(80, 80)
  hatch_unknown.dxf   yellow (2) hatch of a pattern named NOSUCH without definition lines
  insert_array.dxf    a 3 x 3 array of the block "SQ" (a 4 x 4 square) from (10, 10), 30 apart,
                      with an attribute "A" in each copy
  leader.dxf          yellow (2) leader (20, 20) (40, 40) (60, 40) with an arrowhead
  mleader.dxf         a multileader from (20, 20) to text "ML" at (50, 50)
  faces.dxf           red 3DFACE (10, 10)..(40, 40); green SOLID (60, 10)..(90, 40); blue (5)
                      TRACE (60, 60)..(90, 90); a red line along y 75 under a wipeout
                      (10, 70)..(40, 80)
  points.dxf          a point at (50, 50) with PDMODE 3 (a cross) and PDSIZE 6
  mline.dxf           a multiline of the style "TRIPLE" (red +3, green dashed 0, blue -3; a line
                      at its start, a round cap at its end) from (20, 85) to (60, 85); one of
                      "Standard" (+0.5, -0.5) justified at its top, scale 10, through (20, 30),
                      (70, 30), (70, 60); a closed one of "FILLED" (green +2 and -2, filled blue)
                      around the square (72, 72)..(92, 92)
  sheet.dxf           model space: red circle at (50, 50) radius 20, green line on layer
                      "Hidden"; the sheet "Sheet" (paper 0..297 x 0..210) with a viewport
                      centred at (100, 100), 100 x 100, showing model (50, 50) 100 high with
                      "Hidden" frozen in it
"""
import os
import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader

HERE = os.path.dirname(os.path.abspath(__file__))


def new():
    doc = ezdxf.new("R2010")
    doc.set_modelspace_vport(height=100, center=(50, 50))
    return doc, doc.modelspace()


def save(doc, name):
    doc.saveas(os.path.join(HERE, name))


def square_with_island(hatch):
    hatch.paths.add_polyline_path([(20, 20), (80, 20), (80, 80), (20, 80)], is_closed=True, flags=1)
    hatch.paths.add_polyline_path([(40, 40), (60, 40), (60, 60), (40, 60)], is_closed=True, flags=16)


def build():
    doc, msp = new()
    msp.add_mtext("Hello {\\C1;red} \\S1/2;", dxfattribs={"insert": (10, 80), "char_height": 5, "width": 60,
                                                        "attachment_point": 1, "color": 3})
    msp.add_mtext("MID", dxfattribs={"insert": (50, 30), "char_height": 5, "attachment_point": 5, "color": 4})
    save(doc, "mtext.dxf")

    doc, msp = new()
    msp.add_mtext("aaaa bbbb cccc", dxfattribs={"insert": (10, 90), "char_height": 5, "width": 20,
                                              "attachment_point": 1, "color": 7})
    save(doc, "mtext_wrap.dxf")

    doc, msp = new()
    msp.add_linear_dim(base=(50, 30), p1=(20, 10), p2=(80, 10)).render()
    save(doc, "dimension.dxf")

    doc, msp = new()
    dim = msp.add_linear_dim(base=(50, 30), p1=(20, 10), p2=(80, 10))
    dim.dimension.dxf.discard("geometry")
    msp.add_entity(dim.dimension) if dim.dimension not in msp else None
    save(doc, "dimension_noblock.dxf")

    doc, msp = new()
    dim = msp.add_linear_dim(base=(50, 30), p1=(20, 10), p2=(80, 10), text="%%c<>")
    dim.dimension.dxf.discard("geometry")
    msp.add_entity(dim.dimension) if dim.dimension not in msp else None
    save(doc, "dimension_diameter.dxf")

    doc, msp = new()
    h = msp.add_hatch(color=1)
    square_with_island(h)
    save(doc, "hatch_solid.dxf")

    doc, msp = new()
    h = msp.add_hatch(color=3)
    h.set_pattern_fill("ANSI31", color=3, scale=1)
    square_with_island(h)
    save(doc, "hatch_pattern.dxf")

    doc, msp = new()
    h = msp.add_hatch()
    h.set_gradient((255, 0, 0), (0, 0, 255), rotation=0, name="LINEAR")
    h.paths.add_polyline_path([(20, 20), (80, 20), (80, 80), (20, 80)], is_closed=True, flags=1)
    save(doc, "hatch_gradient.dxf")

    doc, msp = new()
    h = msp.add_hatch(color=2)
    h.set_pattern_fill("NOSUCH", color=2, definition=[])
    h.paths.add_polyline_path([(20, 20), (80, 20), (80, 80), (20, 80)], is_closed=True, flags=1)
    save(doc, "hatch_unknown.dxf")

    doc, msp = new()
    sq = doc.blocks.new("SQ")
    sq.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)], close=True, dxfattribs={"color": 1})
    sq.add_attdef("A", (0, 5), dxfattribs={"height": 1.5, "color": 3})
    ref = msp.add_blockref("SQ", (10, 10))
    ref.add_auto_attribs({"A": "X"})
    ref.grid(size=(3, 3), spacing=(30, 30))
    save(doc, "insert_array.dxf")

    doc, msp = new()
    msp.add_leader([(20, 20), (40, 40), (60, 40)], dxfattribs={"color": 2})
    save(doc, "leader.dxf")

    doc, msp = new()
    b = msp.add_multileader_mtext("Standard")
    b.set_content("ML", char_height=5)
    b.add_leader_line(mleader.ConnectionSide.left, [Vec2(20, 20)])
    b.build(insert=Vec2(50, 50))
    save(doc, "mleader.dxf")

    doc, msp = new()
    msp.add_3dface([(10, 10), (40, 10), (40, 40), (10, 40)], dxfattribs={"color": 1})
    msp.add_solid([(60, 10), (90, 10), (60, 40), (90, 40)], dxfattribs={"color": 3})
    msp.add_trace([(60, 60), (90, 60), (60, 90), (90, 90)], dxfattribs={"color": 5})
    msp.add_line((0, 75), (100, 75), dxfattribs={"color": 1})
    msp.add_wipeout([(10, 70), (40, 70), (40, 80), (10, 80)])
    save(doc, "faces.dxf")

    doc, msp = new()
    doc.header["$PDMODE"] = 3
    doc.header["$PDSIZE"] = 6
    msp.add_point((50, 50), dxfattribs={"color": 1})
    save(doc, "points.dxf")

    doc, msp = new()
    doc.layers.add("Hidden", color=3)
    msp.add_circle((50, 50), 20, dxfattribs={"color": 1})
    msp.add_line((10, 50), (90, 50), dxfattribs={"layer": "Hidden"})
    sheet = doc.layouts.new("Sheet")
    sheet.page_setup(size=(297, 210), margins=(0, 0, 0, 0), units="mm")
    vp = sheet.add_viewport(center=(100, 100), size=(100, 100), view_center_point=(50, 50), view_height=100)
    vp.frozen_layers = ["Hidden"]
    doc.layouts.set_active_layout("Sheet")
    doc.header["$TILEMODE"] = 0
    save(doc, "sheet.dxf")
    build_mline()


def build_mline():
    doc, msp = new()
    doc.linetypes.add("DASHED", pattern=[6.0, 4.0, -2.0], description="Dashed __ __")
    triple = doc.mline_styles.new("TRIPLE")
    triple.dxf.flags = 16 | 1024
    triple.elements.append(3, 1)
    triple.elements.append(0, 3, "DASHED")
    triple.elements.append(-3, 5)
    filled = doc.mline_styles.new("FILLED")
    filled.dxf.flags = 1
    filled.dxf.fill_color = 5
    filled.elements.append(2, 3)
    filled.elements.append(-2, 3)
    msp.add_mline([(20, 85), (60, 85)], dxfattribs={"style_name": "TRIPLE", "justification": 1})
    msp.add_mline([(20, 30), (70, 30), (70, 60)], dxfattribs={"style_name": "Standard", "justification": 0,
                                                              "scale_factor": 10})
    msp.add_mline([(72, 72), (92, 72), (92, 92), (72, 92)], dxfattribs={"style_name": "FILLED", "justification": 1},
                  close=True)
    save(doc, "mline.dxf")


if __name__ == "__main__":
    build()
