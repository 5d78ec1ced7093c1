# Reads a DXF file with ezdxf and prints what a test compares, one fact per line, sorted:
#   layer NAME color C on|off thawed|frozen
#   header NAME VALUE
#   LINE layer x1,y1 x2,y2  /  CIRCLE layer cx,cy r  /  TYPE layer (other entities)
# Usage: /usr/bin/python3 drawing_summary.py FILE.dxf HEADERVAR...
import sys
import ezdxf


def num(v):
    return ("%.6f" % v).rstrip("0").rstrip(".")


def pt(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


doc = ezdxf.readfile(sys.argv[1])
lines = []
for layer in doc.layers:
    lines.append("layer %s color %d %s %s" % (layer.dxf.name, abs(layer.dxf.color),
                                            "off" if layer.is_off() else "on",
                                            "frozen" if layer.is_frozen() else "thawed"))
for name in sys.argv[2:]:
    value = doc.header.get(name)
    if isinstance(value, float):
        value = num(value)
    lines.append("header %s %s" % (name, value))
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "LINE":
        lines.append("LINE %s %s %s" % (e.dxf.layer, pt(e.dxf.start), pt(e.dxf.end)))
    elif kind == "CIRCLE":
        lines.append("CIRCLE %s %s %s" % (e.dxf.layer, pt(e.dxf.center), num(e.dxf.radius)))
    else:
        lines.append("%s %s" % (kind, e.dxf.layer))
print("\n".join(sorted(lines)))
