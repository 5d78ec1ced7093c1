"""Writes a drawing whose block references are clipped (XCLIP): each reference's extension
dictionary holds an ACAD_FILTER dictionary whose SPATIAL entry is a SPATIAL_FILTER object.

    make_clipped_blocks.py OUT.dxf REF [REF ...]

Each REF is "x,y,scale,rotation[,clip]" where clip is "none", "rect:x0:y0:x1:y1" (two corners)
or "poly:x0:y0:x1:y1:..." (three or more vertices), either followed by ":inverted". Clip
boundaries are in the block's coordinates. The block PLATE is a green filled square from (0,0)
to (100,100) with a red line across it at y 50; a blue square outline from (0,150) to
(100,250), no block's, tells where the drawing lies on the screen. The drawing's view shows
(0,0)..(300,300).

The writer of this drawing library cannot make a SPATIAL_FILTER: a placeholder XRECORD stands
in its place while the drawing is built and is rewritten as the filter in the saved text. An
inverted clip is marked as the filter's extension dictionary's ACAD_XREC_ROUNDTRIP record
holding 102 ACAD_INVERTEDCLIP_ROUNDTRIP and the boundary's vertices.
"""
import sys

import ezdxf

IDENTITY_3x4 = [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0]


def filter_body(vertices):
    tags = [(100, "AcDbFilter"), (100, "AcDbSpatialFilter"), (70, len(vertices))]
    for x, y in vertices:
        tags += [(10, x), (20, y)]
    tags += [(210, 0.0), (220, 0.0), (230, 1.0), (11, 0.0), (21, 0.0), (31, 0.0),
             (71, 1), (72, 0), (73, 0)]
    tags += [(40, v) for v in IDENTITY_3x4]   # the reference's inverse transformation
    tags += [(40, v) for v in IDENTITY_3x4]   # the boundary's transformation
    return tags


def main():
    out = sys.argv[1]
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 0
    doc.set_modelspace_vport(height=300, center=(150, 150))
    block = doc.blocks.new("PLATE")
    block.add_solid([(0, 0), (100, 0), (0, 100), (100, 100)], dxfattribs={"color": 3})
    block.add_line((0, 50), (100, 50), dxfattribs={"color": 1})
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 150), (100, 150), (100, 250), (0, 250)], close=True, dxfattribs={"color": 5})
    filters = {}
    for spec in sys.argv[2:]:
        parts = spec.split(",")
        x, y, scale, rotation = (float(p) for p in parts[:4])
        ref = msp.add_blockref("PLATE", (x, y), dxfattribs={"xscale": scale, "yscale": scale, "rotation": rotation})
        clip = parts[4] if len(parts) > 4 else "none"
        if clip == "none":
            continue
        fields = clip.split(":")
        inverted = fields[-1] == "inverted"
        if inverted:
            fields = fields[:-1]
        numbers = [float(v) for v in fields[1:]]
        vertices = list(zip(numbers[0::2], numbers[1::2]))
        xdict = ref.new_extension_dict()
        acad_filter = xdict.dictionary.add_new_dict("ACAD_FILTER", hard_owned=True)
        placeholder = acad_filter.add_xrecord("SPATIAL")
        if inverted:
            own = placeholder.new_extension_dict()
            mark = own.add_xrecord("ACAD_XREC_ROUNDTRIP")
            mark.reset([(102, "ACAD_INVERTEDCLIP_ROUNDTRIP")] + [(10, (vx, vy, 0.0)) for vx, vy in vertices])
        filters[placeholder.dxf.handle.upper()] = filter_body(vertices)
    doc.saveas(out)

    # The placeholders become the filters: name and body, the object's own groups kept.
    with open(out, encoding="utf8") as f:
        lines = f.read().split("\n")
    pairs = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    result, i = [], 0
    while i < len(pairs):
        code, value = pairs[i]
        if code == "0" and value.strip() == "XRECORD":
            j = i + 1
            while j < len(pairs) and pairs[j][0] != "0":
                j += 1
            record = pairs[i:j]
            handle = next((v.strip().upper() for c, v in record if c == "5"), "")
            if handle in filters:
                head = []
                for c, v in record[1:]:
                    if c == "100":
                        break
                    head.append((c, v))
                result.append(("0", "SPATIAL_FILTER"))
                result += head
                result += [(str(c), repr(v) if isinstance(v, float) else str(v)) for c, v in filters[handle]]
                i = j
                continue
        result.append((code, value))
        i += 1
    with open(out, "w", encoding="utf8") as f:
        for code, value in result:
            f.write("%3s\n%s\n" % (code, value))


if __name__ == "__main__":
    main()
