// Reading the main customisation group from its file into the model: the shipped group, and a
// group generated ten times its size to show the cost grows in proportion to the file.
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
const QString kDefaultGroup = QStringLiteral(VX_DEFAULT_UI);

// The shipped group repeated `times` times under new identifiers, written as a group file.
QString Generate(const QTemporaryDir& dir, int times)
{
  CFxUIGroupImpl source;
  source.Load(kDefaultGroup);
  CFxUIGroupImpl big(QStringLiteral("Big"));
  big.SetId(QStringLiteral("BIG"));
  for (int copy = 0; copy < times; ++copy) {
    const QString suffix = QStringLiteral("_%1").arg(copy);
    for (CFxUIItemDefinitionImpl* d : source.GetDefinitions().Items()) {
      auto* n = new CFxUIItemDefinitionImpl(d->GetId() + suffix);
      n->SetName(d->GetName());
      n->SetCommand(d->GetCommand());
      n->SetDescription(d->GetDescription());
      big.GetDefinitions().Add(n);
    }
    for (int m = 0; m < source.GetMenus().GetCount(); ++m) {
      CFxUIMenuItemImpl* menu = source.GetMenus().GetAt(m);
      auto* root = new CFxUIMenuItemImpl(menu->GetType(), QString(), QString(), menu->GetUID() + suffix);
      root->SetName(menu->GetName());
      big.GetMenus().Add(root);
      for (int i = 0; i < menu->GetItems().GetCount(); ++i) {
        CFxUIMenuItemImpl* e = menu->GetItems().GetAt(i);
        auto* n = new CFxUIMenuItemImpl();
        n->SetName(e->GetName());
        root->GetItems().Add(n);
        if (e->GetDefinition())
          n->SetDefinition(big.GetDefinitions().FindById(e->GetDefinition()->GetId() + suffix));
      }
    }
  }
  const QString path = dir.filePath(QStringLiteral("big%1.xml").arg(times));
  QString error;
  big.Save(path, error);
  return path;
}

void Load(benchmark::State& state, const QString& path)
{
  state.counters["bytes"] = double(QFile(path).size());
  for (auto _ : state) {
    CFxUIGroupImpl g;
    if (!g.Load(path))
      state.SkipWithError("the group did not load");
    benchmark::DoNotOptimize(g.GetMenus().GetCount());
  }
}

void BM_LoadDefaultGroup(benchmark::State& state) { Load(state, kDefaultGroup); }
BENCHMARK(BM_LoadDefaultGroup)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedGroup(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = Generate(dir, int(state.range(0)));
  Load(state, path);
}
BENCHMARK(BM_LoadGeneratedGroup)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
