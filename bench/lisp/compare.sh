#!/bin/sh
# The LISP interpreter beside the system's python3 on the same two programs, in one run: the
# best of 30 runs of each side (processor time of the process, so that other work on a shared
# machine tilts the ratio less) and the ratio (LISP / python3). A second folder of programs, if
# given, is measured in the same run too (the interpreter before a change, say).
#   compare.sh [BIN [BEFORE_BIN]]
set -e
BIN="${1:-$(dirname "$0")/../../build/bin}"
LISP_JSON=$("$BIN/bench_lisp" --benchmark_format=json 2>/dev/null)
BEFORE_JSON='{"benchmarks": []}'
if [ -n "$2" ]; then
  BEFORE_JSON=$("$2/bench_lisp" --benchmark_format=json 2>/dev/null)
fi
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$LISP_JSON" "$BEFORE_JSON" <<'PY'
import json, sys, time, timeit

def best_of(text):
    best = {}
    for b in json.loads(text)["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        name = b.get("run_name", b["name"]).split("/")[0]
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
        t = b["cpu_time"] * unit
        best[name] = min(best.get(name, t), t)
    return best

lisp = best_of(sys.argv[1])
before = best_of(sys.argv[2])

def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)

def build():
    l = None
    i = 0
    while i < 100000:
        l = (i, l)
        i += 1
    n = 0
    while l is not None:
        n += 1
        l = l[1]
    return n

def best(f, runs):
    return min(timeit.Timer(f, timer=time.process_time).repeat(number=1, repeat=runs))

py = {"BM_LispFibonacci25": best(lambda: fib(25), 30), "BM_LispBuildList100k": best(build, 30)}
print("best of 30 runs, processor time")
print("%-24s %12s %12s %8s" % ("program", "lisp ms", "python3 ms", "ratio"))
for name in ("BM_LispFibonacci25", "BM_LispBuildList100k"):
    print("%-24s %12.2f %12.2f %8.2f" % (name, lisp[name] * 1e3, py[name] * 1e3, lisp[name] / py[name]))
    if name in before:
        print("%-24s %12.2f %12.2f %8.2f" % ("  before", before[name] * 1e3, py[name] * 1e3, before[name] / py[name]))
PY
