// The LISP interpreter on two small programs: the recursive Fibonacci of 25 (about 250,000
// calls) and a loop that builds a list of 100,000 integers. Each repetition is one run, so that
// the best of the runs can be set beside another language's best (compare.sh).
#include "LispInterpreter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRuns = 30;

void BM_LispFibonacci25(benchmark::State& state)
{
  LispInterpreter lisp;
  lisp.EvaluateText("(defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))");
  for (auto _ : state) {
    LispValue v = lisp.EvaluateText("(fib 25)");
    if (v.integer() != 75025)
      state.SkipWithError("wrong value");
  }
}
BENCHMARK(BM_LispFibonacci25)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

void BM_LispBuildList100k(benchmark::State& state)
{
  LispInterpreter lisp;
  for (auto _ : state) {
    LispValue v = lisp.EvaluateText("(progn (setq l nil i 0) (while (< i 100000) (setq l (cons i l) i (1+ i))) (length l))");
    if (v.integer() != 100000)
      state.SkipWithError("wrong value");
  }
  lisp.EvaluateText("(setq l nil)");
}
BENCHMARK(BM_LispBuildList100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

} // namespace
