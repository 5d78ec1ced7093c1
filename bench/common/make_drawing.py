# The benchmark drawing: 100,000 entities (or COUNT) of five kinds on a grid of 1000 columns,
# written by ezdxf to the file named.
# Usage: /usr/bin/python3 bench/common/make_drawing.py FILE [COUNT]
import sys, ezdxf
count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
doc = ezdxf.new("R2010")
msp = doc.modelspace()
for i in range(count):
    x, y = i % 1000, i // 1000
    k = i % 5
    if k == 0:
        msp.add_line((x, y), (x + 0.7, y + 0.3))
    elif k == 1:
        msp.add_circle((x, y), 0.25 + (i % 7) * 0.01)
    elif k == 2:
        msp.add_arc((x, y), 0.4, 6 * (i % 10), 115 + 6 * (i % 10))
    elif k == 3:
        msp.add_lwpolyline([(x, y), (x + 0.5, y, 0.3), (x + 0.5, y + 0.5), (x, y + 0.5)], format="xyb", close=True)
    else:
        msp.add_text("Item %d" % i, dxfattribs={"insert": (x, y), "height": 0.2})
doc.saveas(sys.argv[1])
