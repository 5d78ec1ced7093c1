// The main of the benchmarks that need nothing set up beyond a Qt core application: Qt's
// strings and files work, then every benchmark linked in runs as the command line selects.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
