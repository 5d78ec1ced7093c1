# The fixture of the object-snap override test: a drawing written by ezdxf, and for each
# override the point ezdxf's geometry gives, with the picks that ask for it. Writes the drawing
# to the file named and prints one case a line: KEY ex ey bx by p1x p1y [p2x p2y] (bx by nan:
# the prompt has no base point).
import math, sys, ezdxf
from ezdxf.math import Vec2, ConstructionCircle, ConstructionLine, ConstructionRay

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((1, 1), (9, 5))
msp.add_circle((20, 5), 3)
msp.add_line((15, 4), (26, 7))
msp.add_point((30, 3))
msp.add_line((2, 20), (6, 20))
msp.add_line((10, 24), (10, 28))
b = doc.blocks.new("B")
b.add_line((0, 0), (2, 1))
b.add_circle((3, 0), 0.5)
ref = msp.add_blockref("B", (25, 18), dxfattribs={"rotation": 30, "xscale": 1.5, "yscale": 1.5, "zscale": 1.5})
doc.saveas(sys.argv[1])

def out(key, expected, picks, base=None):
    """KEY ex ey bx by p1x p1y [p2x p2y]; nan nan: no base point."""
    values = [expected[0], expected[1], *(base if base is not None else (math.nan, math.nan))]
    for p in picks:
        values += [p[0], p[1]]
    print(key, " ".join(f"{v:.17g}" for v in values))

def foot(origin, direction, p):
    d = Vec2(direction).normalize()
    return Vec2(origin) + d * d.dot(Vec2(p) - Vec2(origin))

near = Vec2(0.1, -0.1)
l1 = (Vec2(1, 1), Vec2(9, 5))
out("END", l1[1], [l1[1] - near])
out("MID", l1[0].lerp(l1[1]), [l1[0].lerp(l1[1]) + near])
c1 = ConstructionCircle((20, 5), 3)
out("CEN", c1.center, [(23.1, 5.2)])
out("QUA", c1.center + Vec2(0, 3), [(20.2, 8.1)])
crossing = max(c1.intersect_ray(ConstructionRay((15, 4), (26, 7))), key=lambda p: p.x)
out("INT", crossing, [crossing + near])
out("NOD", (30, 3), [(30.3, 3.2)])
out("NEA", foot(l1[0], l1[1] - l1[0], (4.2, 3.0)), [(4.2, 3.0)])
perpendicular = foot(l1[0], l1[1] - l1[0], (2, 12))
out("PER", perpendicular, [perpendicular + near], (2, 12))
base = Vec2(20, 14)
toward = (base - c1.center).normalize()
tangent = c1.center + toward.rotate(math.acos(c1.radius / (base - c1.center).magnitude)) * c1.radius
out("TAN", tangent, [tangent + near], base)
# The block reference: its insertion point, and its line and circle where the reference puts them.
m = ref.matrix44()
out("INS", (25, 18), [(25.2, 18.1)])
block_end = Vec2(m.transform((2, 1)))
out("END", block_end, [block_end - near])
block_mid = Vec2(m.transform((1, 0.5)))
out("MID", block_mid, [block_mid + near])
out("CEN", Vec2(m.transform((3, 0))), [Vec2(m.transform((3.5, 0))) + Vec2(0.05, 0.05)])
out("NON", (12.34, 15.67), [(12.34, 15.67)])
# Extensions and parallels follow a line acquired first (the end of the first line rested on).
out("EXT", foot(l1[0], l1[1] - l1[0], (13.1, 6.9)), [(13.1, 6.9)])
out("PAR", foot((2, 12), l1[1] - l1[0], (6.1, 14.2)), [(6.1, 14.2)], (2, 12))
# Two lines that stop short of each other, a pick on each.
meet = ConstructionLine((2, 20), (6, 20)).ray.intersect(ConstructionLine((10, 24), (10, 28)).ray)
out("APP", meet, [(4, 20.1), (10.1, 26)])
