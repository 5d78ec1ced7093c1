#!/usr/bin/env bash
# Opening a large drawing of multiline text, dimensions (with their blocks), hatches, leaders
# and block arrays, written by ezdxf, whole process: from the start of "vexil -nologo FILE"
# offscreen in a fresh home until the drawing is open and drawn and the program idle, beside
# ezdxf's own read of the same file in the same run.
# Usage: bench/render/open_kinds.sh [BUILD_DIR] [RUNS] [COUNT]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
count="${3:-5000}"
program="$build/bin/vexil"
py=/usr/bin/python3
[ -x "$program" ] || { echo "open_kinds.sh: no program at $program" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/kinds.dxf"
"$py" - "$file" "$count" <<'PY'
import sys
import ezdxf
from ezdxf.render import mleader
from ezdxf.math import Vec2
path, count = sys.argv[1], int(sys.argv[2])
d = ezdxf.new("R2010", setup=True)
m = d.modelspace()
sq = d.blocks.new("SQ")
sq.add_lwpolyline([(0, 0), (1, 0), (1, 1), (0, 1)], close=True)
for i in range(count):
    x, y = (i % 100) * 20, (i // 100) * 20
    k = i % 5
    if k == 0:
        m.add_mtext("Note {\\C1;%d}\\Psecond line \\S1/2;" % i, dxfattribs={"insert": (x, y + 10), "char_height": 1, "width": 15})
    elif k == 1:
        m.add_linear_dim(base=(x + 5, y + 8), p1=(x, y), p2=(x + 10, y)).render()
    elif k == 2:
        h = m.add_hatch(color=3)
        h.set_pattern_fill("ANSI31", scale=0.5)
        h.paths.add_polyline_path([(x, y), (x + 10, y), (x + 10, y + 10), (x, y + 10)], is_closed=True)
    elif k == 3:
        m.add_leader([(x, y), (x + 5, y + 5), (x + 10, y + 5)])
    else:
        m.add_blockref("SQ", (x, y)).grid(size=(3, 3), spacing=(2, 2))
d.saveas(path)
PY
size=$(stat -c %s "$file")
source "$root/bench/common/open_runs.sh"
open_runs "$program" "$file" "$runs" "$work"
best_ezdxf=""
best_ezdxf_cpu=""
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s%N)
  # The whole python process, its CPU time measured by a parent that only waits.
  ezdxf_cpu_ms=$("$py" -c "import resource, subprocess, sys
subprocess.run([sys.executable, '-c', 'import ezdxf, sys; ezdxf.readfile(sys.argv[1])', sys.argv[1]], check=True)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print(int((r.ru_utime + r.ru_stime) * 1000))" "$file")
  ezdxf_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  echo "run $i: ezdxf read $ezdxf_ms ms (CPU $ezdxf_cpu_ms ms)"
  if [ -z "$best_ezdxf" ] || [ "$ezdxf_ms" -lt "$best_ezdxf" ]; then best_ezdxf=$ezdxf_ms; fi
  if [ -z "$best_ezdxf_cpu" ] || [ "$ezdxf_cpu_ms" -lt "$best_ezdxf_cpu" ]; then best_ezdxf_cpu=$ezdxf_cpu_ms; fi
done
echo "drawing of $count entities ($size bytes): vexil $best_open_ms ms, ezdxf $best_ezdxf ms (best of $runs):" \
  "$(awk -v a="$best_open_ms" -v b="$best_ezdxf" 'BEGIN { printf "%.2f", a / b }') x ezdxf's time;" \
  "CPU vexil $best_open_cpu_ms ms, ezdxf $best_ezdxf_cpu ms:" \
  "$(awk -v a="$best_open_cpu_ms" -v b="$best_ezdxf_cpu" 'BEGIN { printf "%.2f", a / b }') x"
