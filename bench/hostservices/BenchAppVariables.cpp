// The cost of loading all 370 application variables from a profile's settings store and of
// saving them back into it.
#include "CFxHostAppServicesImpl.h"
#include "CFxSettingsImpl.h"
#include "CODASystemServices.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{
// Both benchmarks make a Profile of their own outside the timed loop: a settings file in a
// temporary directory, a store made on its path and a host services object that has saved its
// variables there once, so that loading starts from a filled store and saving repeats an earlier
// save.
struct Profile
{
  Profile()
  {
    const QString path = dir.filePath(QStringLiteral("profile.xml"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
      f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings/>\n");
    // Closing writes out the buffered text before the store is given the path.
    f.close();
    store = std::make_unique<CFxSettingsImpl>(1, path, false);
    hs.SaveRegistryVariables(store.get());
  }
  QTemporaryDir dir;
  std::unique_ptr<CFxSettingsImpl> store;
  OdStaticRxObject<CFxHostAppServicesImpl> hs;
};

constexpr int kVariables = 370;

void BM_LoadAllVariables(benchmark::State& state)
{
  Profile p;
  for (auto _ : state)
    p.hs.LoadRegistryVariables(p.store.get());
  // Counts variables, not passes, so 10 passes report 3,700 items.
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_LoadAllVariables);

void BM_SaveAllVariables(benchmark::State& state)
{
  Profile p;
  for (auto _ : state)
    p.hs.SaveRegistryVariables(p.store.get());
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_SaveAllVariables);
} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  odInitialize(new OdRxObjectImpl<CODASystemServices>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
