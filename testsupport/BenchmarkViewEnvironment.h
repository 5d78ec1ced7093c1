#pragma once
// What the benchmarks of the view share: the offscreen application with the engine and its
// graphics started for the run (and stopped at its end), and the mean time of a few runs.
#include "EngineTestServices.h"
#include "OdGsInit.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QApplication>

#include <chrono>
#include <memory>

class BenchmarkViewEnvironment
{
public:
  BenchmarkViewEnvironment(int& argc, char** argv)
  {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
      qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(argc, argv);
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    odgsInitialize();
  }
  ~BenchmarkViewEnvironment()
  {
    odgsUninitialize();
    odUninitialize();
  }

private:
  std::unique_ptr<QApplication> m_app;
};

// Milliseconds of one call of f, the mean of runs calls.
template <typename F>
double millisecondsPer(F f, int runs)
{
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i)
    f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
}
