#!/usr/bin/env bash
# Reads one DXF of 100,000 entities with ezdxf and with the engine (bench_dxf FILE), side by
# side in one run, and prints both times and their ratio.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VEXIL_BUILD_DIR:-$root/build}"
bench="$build/bin/bench_dxf"
py=/usr/bin/python3
if [ ! -x "$bench" ]; then echo "compare.sh: $bench is not built" >&2; exit 1; fi
if ! "$py" -c "import ezdxf" 2>/dev/null; then echo "compare.sh: $py has no ezdxf" >&2; exit 1; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="$work/bench100k.dxf"
"$py" "$root/bench/common/make_drawing.py" "$file"
ez="$("$py" - "$file" <<'PY'
import sys, time, ezdxf
t = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
n = len(doc.modelspace())
print("%.4f %d" % (time.perf_counter() - t, n))
PY
)"
ez_s="${ez% *}"; ez_n="${ez#* }"
out="$("$bench" "$file")"
ours_s="$(echo "$out" | awk '/^seconds/ {print $2}')"
ours_n="$(echo "$out" | awk '/^entities/ {print $2}')"
ours_mem="$(echo "$out" | awk '/^peak_memory_MB/ {print $2}')"
echo "file: $(du -h "$file" | cut -f1), entities: ezdxf $ez_n, engine $ours_n"
echo "ezdxf:  $ez_s s"
echo "engine: $ours_s s (peak memory $ours_mem MB)"
awk -v a="$ez_s" -v b="$ours_s" 'BEGIN { printf "ratio (ezdxf / engine): %.1fx\n", a / b }'
