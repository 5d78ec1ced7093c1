#!/usr/bin/python3
"""Reads a DXF with ezdxf, audits it and prints what it holds as JSON (for the engine's tests).

Usage: check_dxf.py FILE
Output: {"version", "audit_errors": [...], "header": {...}, "layers": {name: {"color", "linetype"}},
         "layouts": {name: [entity, ...]}, "blocks": {name: [entity, ...]}}
where an entity is {"type", "layer", ...a few values of its kind}.
"""
import json
import sys

import ezdxf


def entity(e):
    d = {"type": e.dxftype(), "layer": e.dxf.get("layer", "0")}
    t = e.dxftype()
    if t == "LINE":
        d["start"] = list(e.dxf.start)
        d["end"] = list(e.dxf.end)
    elif t in ("CIRCLE", "ARC"):
        d["center"] = list(e.dxf.center)
        d["radius"] = e.dxf.radius
        d["color"] = e.dxf.get("color", 256)
        if t == "ARC":
            d["angles"] = [e.dxf.start_angle, e.dxf.end_angle]
    elif t == "LWPOLYLINE":
        d["points"] = [list(p) for p in e.get_points("xyb")]
        d["closed"] = e.closed
    elif t == "POLYLINE":
        d["points"] = [list(v.dxf.location) for v in e.vertices]
        d["is3d"] = e.is_3d_polyline
    elif t in ("TEXT", "ATTDEF", "ATTRIB"):
        d["text"] = e.dxf.text
        d["insert"] = list(e.dxf.insert)
        d["height"] = e.dxf.height
        if t != "TEXT":
            d["tag"] = e.dxf.tag
    elif t == "INSERT":
        d["name"] = e.dxf.name
        d["insert"] = list(e.dxf.insert)
        d["rotation"] = e.dxf.get("rotation", 0.0)
        d["attribs"] = {a.dxf.tag: a.dxf.text for a in e.attribs}
    elif t == "ELLIPSE":
        d["center"] = list(e.dxf.center)
        d["major_axis"] = list(e.dxf.major_axis)
        d["ratio"] = e.dxf.ratio
    elif t == "SPLINE":
        d["degree"] = e.dxf.degree
        d["control_points"] = [list(p) for p in e.control_points]
        d["knots"] = list(e.knots)
    elif t in ("XLINE", "RAY"):
        d["start"] = list(e.dxf.start)
        d["unit_vector"] = list(e.dxf.unit_vector)
    elif t == "POINT":
        d["location"] = list(e.dxf.location)
    elif t == "VIEWPORT":
        d["center"] = list(e.dxf.center)
        d["width"] = e.dxf.width
        d["height"] = e.dxf.height
    elif t == "IMAGE":
        d["insert"] = list(e.dxf.insert)
        d["image_size"] = list(e.dxf.image_size)
        d["filename"] = e.image_def.dxf.filename if e.image_def else None
    return d


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    out = {
        "version": doc.dxfversion,
        "audit_errors": [str(err.message) for err in auditor.errors],
        "header": {k: doc.header.get(k) for k in ("$INSUNITS", "$LTSCALE", "$TEXTSIZE", "$CLAYER", "$ORTHOMODE")},
        "layers": {l.dxf.name: {"color": l.dxf.color, "linetype": l.dxf.linetype} for l in doc.layers},
        "layouts": {},
        "blocks": {},
    }
    for layout in doc.layouts:
        out["layouts"][layout.name] = [entity(e) for e in layout]
    for block in doc.blocks:
        if block.name.lower().startswith("*model_space") or block.name.lower().startswith("*paper_space"):
            continue
        out["blocks"][block.name] = [entity(e) for e in block]
    json.dump(out, sys.stdout, default=lambda o: list(o) if hasattr(o, "__iter__") else str(o))


if __name__ == "__main__":
    main(sys.argv[1])
