#!/usr/bin/python3
"""Compares an entity of a drawing with its copy in another drawing, moved by a vector.

compare_dragged.py SOURCE HANDLE TARGET DX DY DZ reads both files with ezdxf; the target's
model space must hold one entity, the copy of the source's entity HANDLE. Prints one line per
difference (nothing when the copy is equal): its kind, layer (with the layer's colour and
linetype), linetype, colour, material, the points of its geometry moved by (DX, DY, DZ), and what it
names: a reference's block (its entities) and attributes (tag, text, place, text style and
its font), a dimension's style (its text style and arrow block) and its block's geometry
moved with it, a hatch's pattern, boundary and seed points, a leader's style; a multileader's
points, style, text style and block content with its attributes; an image's placement,
clipping and definition (in the target's image dictionary); a wipeout's placement and
boundary. A viewport of a sheet is looked for on the target's active sheet (the sheet's own
viewport aside): its frame moved, its view the same, its layers frozen by name.
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec3

TOLERANCE = 1e-9


class Diff:
    def __init__(self):
        self.lines = []

    def eq(self, what, a, b):
        if isinstance(a, (int, float)) and isinstance(b, (int, float)):
            same = math.isclose(a, b, abs_tol=TOLERANCE)
        elif isinstance(a, Vec3) or isinstance(b, Vec3):
            same = Vec3(a).isclose(Vec3(b), abs_tol=TOLERANCE)
        elif isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
            if len(a) != len(b):
                self.lines.append(f"{what}: {len(a)} items, copy {len(b)}")
                return
            for i, (x, y) in enumerate(zip(a, b)):
                self.eq(f"{what}[{i}]", x, y)
            return
        else:
            same = a == b
        if not same:
            self.lines.append(f"{what}: {a!r}, copy {b!r}")


def moved(p, d):
    return Vec3(p) + d


def symbols(diff, what, src_doc, dst_doc, kind, name):
    table_src = getattr(src_doc, kind)
    table_dst = getattr(dst_doc, kind)
    if name not in table_dst:
        diff.lines.append(f"{what}: {kind} {name!r} missing in the copy's drawing")
        return None, None
    return table_src.get(name), table_dst.get(name)


def common(diff, s, t, src_doc, dst_doc, what):
    diff.eq(f"{what} kind", s.dxftype(), t.dxftype())
    diff.eq(f"{what} layer", s.dxf.layer, t.dxf.layer)
    diff.eq(f"{what} linetype", s.dxf.linetype, t.dxf.linetype)
    diff.eq(f"{what} colour", s.dxf.color, t.dxf.color)
    ls, lt = symbols(diff, f"{what} layer", src_doc, dst_doc, "layers", s.dxf.layer)
    if lt is not None:
        diff.eq(f"{what} layer colour", ls.dxf.color, lt.dxf.color)
        diff.eq(f"{what} layer linetype", ls.dxf.linetype, lt.dxf.linetype)
        if lt.dxf.linetype not in dst_doc.linetypes:
            diff.lines.append(f"{what}: layer linetype {lt.dxf.linetype} missing")
    if s.dxf.hasattr("material_handle") or t.dxf.hasattr("material_handle"):
        diff.eq(f"{what} material", named(src_doc, s.dxf.get("material_handle")), named(dst_doc, t.dxf.get("material_handle")))
    if s.dxf.linetype not in ("ByLayer", "ByBlock") and s.dxf.linetype not in dst_doc.linetypes:
        diff.lines.append(f"{what}: linetype {s.dxf.linetype} missing")


def text_style(diff, what, src_doc, dst_doc, name):
    ss, st = symbols(diff, what, src_doc, dst_doc, "styles", name)
    if st is not None:
        diff.eq(f"{what} font", ss.dxf.font, st.dxf.font)
        diff.eq(f"{what} width", ss.dxf.width, st.dxf.width)


def block_entities(diff, what, src_doc, dst_doc, src_name, dst_name, d):
    sb, tb = src_doc.blocks.get(src_name), dst_doc.blocks.get(dst_name)
    if tb is None:
        diff.lines.append(f"{what}: block {dst_name!r} missing")
        return
    se, te = list(sb), list(tb)
    diff.eq(f"{what} kinds", [e.dxftype() for e in se], [e.dxftype() for e in te])
    for i, (a, b) in enumerate(zip(se, te)):
        diff.eq(f"{what}[{i}] points", [moved(p, d) for p in points(a)], points(b))


def points(e):
    """The points that place an entity (world or its own coordinates, as its file keeps them)."""
    kind = e.dxftype()
    if kind == "LINE":
        return [e.dxf.start, e.dxf.end]
    if kind in ("CIRCLE", "ARC"):
        return [e.dxf.center]
    if kind in ("TEXT", "ATTDEF", "ATTRIB", "INSERT", "POINT"):
        return [e.dxf.insert] if kind != "POINT" else [e.dxf.location]
    if kind == "MTEXT":
        return [e.dxf.insert]
    if kind in ("SOLID", "TRACE", "3DFACE"):
        return [e.dxf.get(f"vtx{i}") for i in range(4) if e.dxf.hasattr(f"vtx{i}")]
    if kind == "LWPOLYLINE":
        return [Vec3(x, y, 0) for x, y in e.get_points("xy")]
    return []


def compare(src_doc, dst_doc, handle, d):
    diff = Diff()
    s = src_doc.entitydb.get(handle)
    copies = list(dst_doc.modelspace())
    if s is not None and s.dxftype() == "VIEWPORT":
        copies = [e for e in dst_doc.layouts.active_layout() if not (e.dxftype() == "VIEWPORT" and e.dxf.id == 1)]
    if s is None or len(copies) != 1:
        return [f"source {handle} {'missing' if s is None else 'found'}; {len(copies)} entities in the copy's drawing"]
    t = copies[0]
    common(diff, s, t, src_doc, dst_doc, "entity")
    kind = s.dxftype()
    if kind == "POLYLINE":
        sv, tv = list(s.vertices), list(t.vertices)
        diff.eq("vertices", [moved(v.dxf.location, d) for v in sv], [v.dxf.location for v in tv])
        for name in ("bulge", "start_width", "end_width"):
            diff.eq(name, [v.dxf.get(name, 0) for v in sv], [v.dxf.get(name, 0) for v in tv])
        diff.eq("flags", s.dxf.flags, t.dxf.flags)
        diff.eq("closed", s.is_closed, t.is_closed)
    elif kind == "INSERT":
        diff.eq("insert", moved(s.dxf.insert, d), t.dxf.insert)
        for name in ("rotation", "xscale", "yscale"):
            diff.eq(name, s.dxf.get(name), t.dxf.get(name))
        diff.eq("block", s.dxf.name, t.dxf.name)
        block_entities(diff, "block", src_doc, dst_doc, s.dxf.name, t.dxf.name, Vec3())
        for a, b in zip(src_doc.blocks.get(s.dxf.name).attdefs(), dst_doc.blocks.get(t.dxf.name).attdefs()):
            diff.eq("attdef", (a.dxf.tag, a.dxf.style, a.dxf.height), (b.dxf.tag, b.dxf.style, b.dxf.height))
            text_style(diff, "attdef style", src_doc, dst_doc, a.dxf.style)
        sa, ta = list(s.attribs), list(t.attribs)
        diff.eq("attributes", [(a.dxf.tag, a.dxf.text) for a in sa], [(a.dxf.tag, a.dxf.text) for a in ta])
        for a, b in zip(sa, ta):
            common(diff, a, b, src_doc, dst_doc, f"attribute {a.dxf.tag}")
            diff.eq(f"attribute {a.dxf.tag} insert", moved(a.dxf.insert, d), b.dxf.insert)
            diff.eq(f"attribute {a.dxf.tag} style", a.dxf.style, b.dxf.style)
            text_style(diff, f"attribute {a.dxf.tag} style", src_doc, dst_doc, b.dxf.style)
    elif kind == "DIMENSION":
        for name in ("defpoint", "defpoint2", "defpoint3", "text_midpoint"):
            if s.dxf.hasattr(name):
                diff.eq(name, moved(s.dxf.get(name), d), t.dxf.get(name))
        diff.eq("dimstyle", s.dxf.dimstyle, t.dxf.dimstyle)
        ss, ts = symbols(diff, "dimstyle", src_doc, dst_doc, "dimstyles", s.dxf.dimstyle)
        if ts is not None:
            diff.eq("dimstyle text style", ss.dxf.dimtxsty, ts.dxf.dimtxsty)
            diff.eq("dimstyle arrow", ss.dxf.get("dimblk"), ts.dxf.get("dimblk"))
            diff.eq("dimstyle text height", ss.dxf.dimtxt, ts.dxf.dimtxt)
            text_style(diff, "dimstyle text style", src_doc, dst_doc, ts.dxf.dimtxsty)
            if ts.dxf.get("dimblk") and ts.dxf.dimblk not in dst_doc.blocks:
                diff.lines.append(f"arrow block {ts.dxf.dimblk} missing")
        if not t.dxf.geometry.startswith("*D"):
            diff.lines.append(f"dimension block {t.dxf.geometry!r} is not anonymous")
        block_entities(diff, "dimension block", src_doc, dst_doc, s.dxf.geometry, t.dxf.geometry, d)
    elif kind == "HATCH":
        diff.eq("pattern", s.dxf.pattern_name, t.dxf.pattern_name)
        diff.eq("elevation", moved(s.dxf.elevation, Vec3(0, 0, d.z)), t.dxf.elevation)
        d2 = Vec3(d.x, d.y, 0)
        sp, tp = list(s.paths), list(t.paths)
        diff.eq("paths", len(sp), len(tp))
        for i, (a, b) in enumerate(zip(sp, tp)):
            if hasattr(a, "vertices"):
                diff.eq(f"path {i}", [moved((v[0], v[1]), d2) for v in a.vertices], [Vec3(v[0], v[1]) for v in b.vertices])
                diff.eq(f"path {i} bulges", [v[-1] for v in a.vertices], [v[-1] for v in b.vertices])
            else:
                for j, (ea, eb) in enumerate(zip(a.edges, b.edges)):
                    if ea.type.name == "LINE":
                        diff.eq(f"path {i} edge {j}", [moved(ea.start, d2), moved(ea.end, d2)], [Vec3(eb.start), Vec3(eb.end)])
                    else:
                        diff.eq(f"path {i} edge {j}", moved(ea.center, d2), Vec3(eb.center))
                        diff.eq(f"path {i} edge {j} radius", ea.radius, eb.radius)
        diff.eq("seeds", [moved(p, d2) for p in s.seeds], [Vec3(p) for p in t.seeds])
        diff.eq("associative", 0, t.dxf.associative)
        if s.pattern and t.pattern:
            diff.eq("pattern lines", [moved(l.base_point, d2) for l in s.pattern.lines], [Vec3(l.base_point) for l in t.pattern.lines])
    elif kind == "LEADER":
        diff.eq("vertices", [moved(v, d) for v in s.vertices], [Vec3(v) for v in t.vertices])
        diff.eq("dimstyle", s.dxf.dimstyle, t.dxf.dimstyle)
        symbols(diff, "dimstyle", src_doc, dst_doc, "dimstyles", s.dxf.dimstyle)
    elif kind == "SPLINE":
        diff.eq("control points", [moved(p, d) for p in s.control_points], [Vec3(p) for p in t.control_points])
        diff.eq("fit points", [moved(p, d) for p in s.fit_points], [Vec3(p) for p in t.fit_points])
        diff.eq("knots", list(s.knots), list(t.knots))
        diff.eq("weights", list(s.weights), list(t.weights))
        diff.eq("degree", s.dxf.degree, t.dxf.degree)
    elif kind == "MULTILEADER":
        multileader(diff, s, t, src_doc, dst_doc, d)
    elif kind in ("IMAGE", "WIPEOUT"):
        diff.eq("insert", moved(s.dxf.insert, d), t.dxf.insert)
        for name in ("u_pixel", "v_pixel", "image_size", "clipping", "flags"):
            diff.eq(name, s.dxf.get(name), t.dxf.get(name))
        diff.eq("boundary", [Vec3(p) for p in s.boundary_path], [Vec3(p) for p in t.boundary_path])
        if kind == "IMAGE":
            sd, td = src_doc.entitydb.get(s.dxf.image_def_handle), dst_doc.entitydb.get(t.dxf.image_def_handle)
            if td is None or td.dxftype() != "IMAGEDEF":
                diff.lines.append(f"image definition {t.dxf.image_def_handle} missing")
            else:
                diff.eq("image file", sd.dxf.filename, td.dxf.filename)
                diff.eq("image pixels", sd.dxf.image_size, td.dxf.image_size)
                images = dst_doc.rootdict.get("ACAD_IMAGE_DICT")
                if images is None or td.dxf.handle not in [e.dxf.handle for _, e in images.items()]:
                    diff.lines.append("image definition not in the image dictionary")
    elif kind == "VIEWPORT":
        diff.eq("center", moved(s.dxf.center, d), t.dxf.center)
        for name in ("width", "height", "view_center_point", "view_height", "view_twist_angle",
                     "view_target_point", "view_direction_vector", "status"):
            diff.eq(name, s.dxf.get(name), t.dxf.get(name))
        diff.eq("frozen layers", sorted(s.frozen_layers), sorted(t.frozen_layers))
        if t.dxf.id < 2:
            diff.lines.append(f"viewport number {t.dxf.id}")
    else:
        diff.eq("points", [moved(p, d) for p in points(s)], points(t))
    return diff.lines


def named(doc, handle):
    e = doc.entitydb.get(handle) if handle else None
    return None if e is None else (e.dxftype(), e.dxf.get("name") if e.dxf.is_supported("name") else None)


def multileader(diff, s, t, src_doc, dst_doc, d):
    sc, tc = s.context, t.context
    diff.eq("style", named(src_doc, s.dxf.style_handle), named(dst_doc, t.dxf.style_handle))
    diff.eq("base point", moved(sc.base_point, d), tc.base_point)
    diff.eq("plane origin", moved(sc.plane_origin, d), tc.plane_origin)
    diff.eq("plane axes", [sc.plane_x_axis, sc.plane_y_axis], [tc.plane_x_axis, tc.plane_y_axis])
    diff.eq("leaders", len(sc.leaders), len(tc.leaders))
    for i, (a, b) in enumerate(zip(sc.leaders, tc.leaders)):
        diff.eq(f"leader {i} end", moved(a.last_leader_point, d), b.last_leader_point)
        diff.eq(f"leader {i} dogleg", a.dogleg_vector, b.dogleg_vector)
        diff.eq(f"leader {i} lines", [[moved(v, d) for v in line.vertices] for line in a.lines],
                [[Vec3(v) for v in line.vertices] for line in b.lines])
    if sc.mtext:
        diff.eq("text", sc.mtext.default_content, tc.mtext and tc.mtext.default_content)
        if tc.mtext:
            diff.eq("text place", moved(sc.mtext.insert, d), tc.mtext.insert)
            diff.eq("text style", named(src_doc, sc.mtext.style_handle), named(dst_doc, tc.mtext.style_handle))
    if sc.block:
        if not tc.block:
            diff.lines.append("block content missing")
            return
        diff.eq("block place", moved(sc.block.insert, d), tc.block.insert)
        diff.eq("block matrix origin", moved(sc.block.matrix44.origin, d), tc.block.matrix44.origin)
        diff.eq("block", named(src_doc, sc.block.block_record_handle), named(dst_doc, tc.block.block_record_handle))
        diff.eq("content block", named(src_doc, s.dxf.block_record_handle), named(dst_doc, t.dxf.block_record_handle))
        tags = lambda doc, attribs: [(doc.entitydb.get(a.handle).dxf.tag if doc.entitydb.get(a.handle) else None, a.text)
                                     for a in attribs]
        diff.eq("block attributes", tags(src_doc, s.block_attribs), tags(dst_doc, t.block_attribs))


if __name__ == "__main__":
    source, handle, target = sys.argv[1:4]
    d = Vec3(*(float(v) for v in sys.argv[4:7]))
    try:
        lines = compare(ezdxf.readfile(source), ezdxf.readfile(target), handle, d)
    except Exception as error:  # an unreadable file is the verdict
        lines = [f"UNREADABLE: {type(error).__name__}: {error}"]
    print("\n".join(lines))
