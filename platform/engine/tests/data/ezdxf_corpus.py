#!/usr/bin/python3
"""The engine's DXF corpus, made with ezdxf at test time (run with /usr/bin/python3).

ezdxf_corpus.py make OUTDIR
    Writes one drawing per version (R12, R2000, R2004, R2007, R2010, R2013, R2018), ASCII and
    binary, with every entity and object type ezdxf can write in that version: lines to
    splines, hatches, MTEXT, dimensions, leaders, images, underlays, wipeouts, ACIS bodies,
    meshes, multilines, tolerances, draw order, groups, xrecords, xdata and extension
    dictionaries. Prints one line per file: "<file> <version> <ascii|binary>".

ezdxf_corpus.py check ORIGINAL WRITTEN
    Reads both with ezdxf, audits WRITTEN and prints JSON: {"audit_errors": [...],
    "missing_entities": {...}, "extra_entities": {...}, "missing_objects": [...],
    "entities": n} where entities are compared per layout and per block as (type, layer,
    has xdata, has extension dictionary), and objects by type.
"""
import json
import math
import os
import sys
from collections import Counter

import ezdxf
from ezdxf.math import Vec2, Vec3

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]

ACIS = """400 26 1 0
@33 Open Design Alliance ACIS Builder @12 ACIS 7.0 NT @24 Thu Jan 01 00:00:00 2026
1 9.9999999999999995e-07 1e-10
body $-1 -1 $-1 $1 $-1 $-1 #
lump $-1 -1 $-1 $-1 $2 $0 #
shell $-1 -1 $-1 $-1 $-1 $-1 $-1 $1 #
End-of-ACIS-data"""


def build(version):
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    r12 = version == "R12"
    doc.layers.add("Walls", color=1)
    doc.layers.add("Notes", color=5)
    if not r12:
        doc.appids.add("VEXIL")
    else:
        doc.appids.new("VEXIL")

    added = []

    def add(name, make):
        try:
            e = make()
        except (ezdxf.DXFVersionError, ezdxf.DXFValueError, ezdxf.DXFTypeError, AttributeError, TypeError):
            return None
        added.append(name)
        return e

    line = add("LINE", lambda: msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"}))
    add("POINT", lambda: msp.add_point((1, 2, 3)))
    add("CIRCLE", lambda: msp.add_circle((5, 5), 2.5, dxfattribs={"color": 3}))
    add("ARC", lambda: msp.add_arc((0, 0), 4, 15, 160))
    add("ELLIPSE", lambda: msp.add_ellipse((20, 0), major_axis=(4, 1), ratio=0.4))
    add("LWPOLYLINE", lambda: msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0), (5, 5)], format="xyseb", close=True))
    add("POLYLINE2D", lambda: msp.add_polyline2d([(0, 0), (3, 1), (6, 0)]))
    add("POLYLINE3D", lambda: msp.add_polyline3d([(0, 0, 0), (3, 1, 2), (6, 0, 4)]))
    add("POLYMESH", lambda: msp.add_polymesh((3, 3)))
    def polyface():
        pf = msp.add_polyface()
        pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
        return pf
    add("POLYFACE", polyface)
    add("SPLINE", lambda: msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)]))
    add("TEXT", lambda: msp.add_text("Grüße", dxfattribs={"insert": (0, -5), "height": 1.5, "layer": "Notes"}))
    add("MTEXT", lambda: msp.add_mtext("Line one\\PLine {\\fArial|b1;two}", dxfattribs={"insert": (0, -10), "char_height": 1}))
    add("SOLID", lambda: msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)]))
    add("TRACE", lambda: msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)]))
    add("3DFACE", lambda: msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)]))
    add("SHAPE", lambda: msp.add_shape("X", insert=(30, 30)))
    add("XLINE", lambda: msp.add_xline((0, 0), (1, 1)))
    add("RAY", lambda: msp.add_ray((0, 0), (1, 0)))

    # Blocks with attributes, nested inserts.
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (0, 2))
    door.add_attdef("NUMBER", (0.5, 0.5), dxfattribs={"height": 0.25, "prompt": "Door number"})
    frame = doc.blocks.new("FRAME")
    frame.add_blockref("DOOR", (1, 0))
    frame.add_circle((0, 0), 0.2)
    ref = msp.add_blockref("DOOR", (40, 0))
    ref.add_auto_attribs({"NUMBER": "D1"})
    added.append("INSERT")
    msp.add_blockref("FRAME", (50, 0), dxfattribs={"xscale": 2, "rotation": 30})

    def hatch():
        h = msp.add_hatch(color=2)
        h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
        h.paths.add_edge_path().add_arc((5, 5), 2, 0, 360)
        return h
    add("HATCH", hatch)
    def pattern_hatch():
        h = msp.add_hatch(color=4)
        h.set_pattern_fill("ANSI31", scale=0.5)
        h.paths.add_polyline_path([(20, 0), (30, 0), (30, 10)], is_closed=True)
        return h
    add("HATCH", pattern_hatch)
    def mpolygon():
        m = msp.add_mpolygon(color=1, fill_color=3)
        m.paths.add_polyline_path([(40, 40), (45, 40), (45, 45)], is_closed=True)
        return m
    add("MPOLYGON", mpolygon)

    def dims():
        msp.add_linear_dim(base=(0, 8), p1=(0, 0), p2=(10, 0)).render()
        msp.add_aligned_dim(p1=(0, 0), p2=(10, 5), distance=2).render()
        msp.add_radius_dim(center=(5, 5), radius=2.5, angle=45).render()
        msp.add_diameter_dim(center=(5, 5), radius=2.5, angle=135).render()
        msp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (10, 0)), line2=((0, 0), (10, 10))).render()
        msp.add_ordinate_x_dim(feature_location=(3, 4), offset=(2, 2)).render()
        return True
    add("DIMENSION", dims)
    add("LEADER", lambda: msp.add_leader([(0, 0), (5, 5), (8, 5)]))
    def mleader():
        ml = msp.add_multileader_mtext("Standard")
        ml.set_content("Note")
        ml.add_leader_line(ezdxf.render.ConnectionSide.left, [Vec2(-5, -5)])
        return ml.build(insert=Vec2(0, 0))
    add("MULTILEADER", mleader)
    add("TOLERANCE", lambda: msp.new_entity("TOLERANCE", {"dimstyle": "Standard", "insert": (60, 60), "content": "{\\Fgdt;j}%%v0.1"}))
    add("MLINE", lambda: msp.add_mline([(0, 20), (10, 20), (10, 30)]))
    def mesh():
        m = msp.add_mesh()
        with m.edit_data() as d:
            d.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
            d.faces = [(0, 1, 2, 3)]
        return m
    add("MESH", mesh)
    def acis(kind):
        def make():
            e = getattr(msp, "add_" + kind)()
            e.set_text(ACIS)
            return e
        return make
    for kind in ("body", "region", "3dsolid"):
        add(kind.upper(), acis(kind))
    add("HELIX", lambda: msp.new_entity("HELIX", {"axis_base_point": (0, 0, 0), "start_point": (1, 0, 0), "radius": 1, "turns": 3, "turn_height": 1}))

    def image():
        d = doc.add_image_def("photo.png", size_in_pixel=(640, 480))
        return msp.add_image(d, insert=(100, 0), size_in_units=(6.4, 4.8))
    add("IMAGE", image)
    def underlay(fmt):
        def make():
            d = doc.add_underlay_def("plan." + fmt, fmt=fmt, name="1")
            return msp.add_underlay(d, insert=(120, 0))
        return make
    for fmt in ("pdf", "dwf", "dgn"):
        add("UNDERLAY_" + fmt, underlay(fmt))
    add("WIPEOUT", lambda: msp.add_wipeout([(0, 50), (10, 50), (10, 60)]))

    # Paper space: a viewport and a line on a second layout.
    if not r12:
        layout = doc.layouts.new("Sheet")
        layout.add_viewport(center=(100, 100), size=(100, 80), view_center_point=(0, 0), view_height=50)
        layout.add_line((0, 0), (5, 5))
    else:
        doc.layout("Layout1").add_line((0, 0), (5, 5))

    # Xdata and extension dictionaries.
    line.set_xdata("VEXIL", [(1000, "tag"), (1040, 2.5), (1070, 7), (1010, (1, 2, 3))])
    if not r12:
        xdict = line.new_extension_dict()
        xrec = xdict.add_xrecord("VEXIL_DATA")
        xrec.reset([(1, "kept"), (40, 1.25), (90, 42)])
        # Draw order (SORTENTSTABLE), a group, loose objects.
        msp.set_redraw_order({line.dxf.handle: "FF", msp[2].dxf.handle: "01"})
        doc.groups.new("DOORS").extend([ref])
        doc.objects.add_dictionary_var(doc.rootdict.dxf.handle, "1")
        geo = add("GEODATA", lambda: msp.new_geodata())
        doc.rootdict.add_new_dict("VEXIL_DICT").add_xrecord("ENTRY").reset([(1, "value")])
    return doc


def make(outdir):
    os.makedirs(outdir, exist_ok=True)
    for version in VERSIONS:
        doc = build(version)
        for fmt in ("asc", "bin"):
            name = os.path.join(outdir, "%s_%s.dxf" % (version.lower(), fmt))
            doc.saveas(name, fmt=fmt)
            print(name, version, "ascii" if fmt == "asc" else "binary")


def entity_key(e):
    has_xdata = bool(getattr(e, "xdata", None)) and len(e.xdata.data) > 0
    has_xdict = e.has_extension_dict
    t = e.dxftype()
    if t == "POLYLINE":
        t += ":" + e.get_mode()
    return "%s|%s|%s|%s" % (t, e.dxf.get("layer", "0"), "x" if has_xdata else "-", "d" if has_xdict else "-")


def contents(doc):
    out = {}
    for layout in doc.layouts:
        out["layout:" + layout.name] = Counter(entity_key(e) for e in layout)
    for block in doc.blocks:
        if block.is_any_layout or block.name.startswith("*D"):
            continue  # layouts above; dimension blocks are rebuilt by their writers
        out["block:" + block.name] = Counter(entity_key(e) for e in block)
    return out


def check(original, written):
    a = ezdxf.readfile(original)
    b = ezdxf.readfile(written)
    ca, cb = contents(a), contents(b)
    auditor = b.audit()
    missing, extra = {}, {}
    for key in set(ca) | set(cb):
        m = ca.get(key, Counter()) - cb.get(key, Counter())
        x = cb.get(key, Counter()) - ca.get(key, Counter())
        if m:
            missing[key] = dict(m)
        if x:
            extra[key] = dict(x)
    objects_a = Counter(o.dxftype() for o in a.objects)
    objects_b = Counter(o.dxftype() for o in b.objects)
    result = {
        "audit_errors": ["%s: %s" % (err.code, err.message) for err in auditor.errors],
        "missing_entities": missing,
        "extra_entities": extra,
        "missing_objects": sorted(t for t in objects_a if objects_b[t] < objects_a[t]),
        "entities": sum(sum(c.values()) for c in ca.values()),
        "object_types": sorted(objects_a),
    }
    print(json.dumps(result))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "check":
        check(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
