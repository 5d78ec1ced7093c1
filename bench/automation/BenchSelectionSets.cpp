// SelectionSets.Add as a drawing's sets accumulate: the time of one Add with none, 10,000 and
// 80,000 sets made before it. The target: the same time at each (an Add once looked at every
// set made, 16 ms at 80,000).
#include <benchmark/benchmark.h>

#include "CFxAcadSelectionSets.h"
#include "CFxDBusServer.h"
#include "CFxSelectionSet.h"
#include "CKVTWrapper.h"
#include "DrawingOnlyDocument.h"

#include <QCoreApplication>

namespace {

// A document with an add-on interface object, whose sets are plain sets of the render library.
class SetsDocument : public DrawingOnlyDocument
{
public:
  CKVTWrapper kvt;
  CFxAPI* GetKVTWrapper() override { return &kvt; }
  CFxSelectionSet* CreateSelectionSet(bool, bool) override { return new CFxSelectionSet(); }
};

void BM_AddAfterSets(benchmark::State& state)
{
  SetsDocument document;
  CFxDBusServer server;
  CFxAcadSelectionSets sets{ &server };
  sets.SetDocument(&document);
  int made = 0;
  CFxAcadSelectionSet* set = nullptr;
  for (int i = 0; i < state.range(0); ++i)
    sets.Add(QString::number(made++), &set);
  for (auto _ : state) {
    if (sets.Add(QString::number(made++), &set) != S_OK)
      state.SkipWithError("Add failed");
  }
}
BENCHMARK(BM_AddAfterSets)->Arg(0)->Arg(10000)->Arg(80000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
