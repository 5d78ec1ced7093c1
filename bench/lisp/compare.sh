#!/bin/sh
# The LISP interpreter beside the system's python3 on the same two programs, in one run:
# seconds per run of each and the ratio (LISP / python3). Both sides count the processor time
# of the process, so that other work on a shared machine does not tilt the ratio.
set -e
BIN="${1:-$(dirname "$0")/../../build/bin}"
LISP_JSON=$("$BIN/bench_lisp" --benchmark_format=json --benchmark_min_time=2s 2>/dev/null)
/usr/bin/python3 - "$LISP_JSON" <<'PY'
import json, sys, time, timeit
results = {b["name"]: b["cpu_time"] / 1000.0 for b in json.loads(sys.argv[1])["benchmarks"]}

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

py = {"BM_LispFibonacci25": best(lambda: fib(25), 10), "BM_LispBuildList100k": best(build, 20)}
print("%-24s %10s %10s %8s" % ("program", "lisp cpu s", "python3 cpu s", "ratio"))
for name in ("BM_LispFibonacci25", "BM_LispBuildList100k"):
    print("%-24s %10.4f %10.4f %8.2f" % (name, results[name], py[name], results[name] / py[name]))
PY
