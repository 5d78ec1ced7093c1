// The add-on interface's own cost: reading CLAYER through the C entry kvt_GetVariableW beside
// calling the interface object directly, a 20-node chain built and freed by the interface
// beside malloc and free of 20 nodes of the same size, and a line's entity data read again
// through kvt_GetEntityDataW from the copy kept with the line beside the same call filing the
// line out each time (the cache's items all taken); a length written in architectural units
// through kvt_RealToTextW beside the units formatter called directly, and a unit conversion up
// and down two units' chains beside one direct relation of the same unit file.
#include "BenchLineDrawing.h"
#include "CFxUnitsFormatter.h"
#include "CFxKVTCache.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Drawing = AddOnDrawing;

void ReadLayerThroughTheEntry(benchmark::State& state)
{
  Drawing drawing;
  for (auto _ : state) {
    kvt_resbufW node{};
    kvt_GetVariableW(u"CLAYER", &node);
    kvt_FreeStringW(node.value.string);
    benchmark::DoNotOptimize(node);
  }
}
BENCHMARK(ReadLayerThroughTheEntry);

void ReadLayerDirectly(benchmark::State& state)
{
  Drawing drawing;
  CFxAPI& api = drawing.api;
  for (auto _ : state) {
    kvt_resbufW node{};
    api.GetVariableW(u"CLAYER", &node);
    api.FreeStringW(node.value.string);
    benchmark::DoNotOptimize(node);
  }
}
BENCHMARK(ReadLayerDirectly);

void ChainOfTwentyBuiltAndFreed(benchmark::State& state)
{
  Drawing drawing;
  for (auto _ : state) {
    kvt_resbufW* head = nullptr;
    kvt_resbufW* tail = nullptr;
    for (int i = 0; i < 20; ++i) {
      kvt_resbufW* node = kvt_NewResBufW(KVT_RT_SHORT);
      node->value.int16 = std::int16_t(i);
      (tail ? tail->next : head) = node;
      tail = node;
    }
    benchmark::DoNotOptimize(head);
    kvt_FreeListW(head);
  }
}
BENCHMARK(ChainOfTwentyBuiltAndFreed);

void TwentyNodesByMalloc(benchmark::State& state)
{
  for (auto _ : state) {
    kvt_resbufW* head = nullptr;
    kvt_resbufW* tail = nullptr;
    for (int i = 0; i < 20; ++i) {
      auto* node = static_cast<kvt_resbufW*>(std::calloc(1, sizeof(kvt_resbufW)));
      node->restype = KVT_RT_SHORT;
      node->value.int16 = std::int16_t(i);
      (tail ? tail->next : head) = node;
      tail = node;
    }
    benchmark::DoNotOptimize(head);
    while (head) {
      kvt_resbufW* next = head->next;
      std::free(head);
      head = next;
    }
  }
}
BENCHMARK(TwentyNodesByMalloc);

using LineDrawing = BenchLineDrawing;

void ReadLineDataAgain(benchmark::State& state)
{
  LineDrawing drawing;
  for (auto _ : state) {
    kvt_resbufW* data = kvt_GetEntityDataW(drawing.name, 0);
    benchmark::DoNotOptimize(data);
    kvt_FreeListW(data);
  }
}
BENCHMARK(ReadLineDataAgain);

// The same call while the cache's items are all taken: the line is filed out each time.
void ReadLineDataWithTheCacheFull(benchmark::State& state)
{
  LineDrawing drawing;
  std::vector<std::unique_ptr<CFxKVTCache>> taken;
  while (CFxKVTCache* item = CFxKVTCache::Create())
    taken.emplace_back(item);
  for (auto _ : state) {
    kvt_resbufW* data = kvt_GetEntityDataW(drawing.name, 0);
    benchmark::DoNotOptimize(data);
    kvt_FreeListW(data);
  }
}
BENCHMARK(ReadLineDataWithTheCacheFull);

void LengthToTextThroughTheEntry(benchmark::State& state)
{
  Drawing drawing;
  char16_t text[64];
  for (auto _ : state) {
    kvt_RealToTextW(1234.5625, 4, 4, text, 64);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(LengthToTextThroughTheEntry);

void LengthToTextByTheFormatter(benchmark::State& state)
{
  const CFxUnitsFormatter units;
  for (auto _ : state) {
    QString text;
    units.RealToString(text, 1234.5625, 4, 4);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(LengthToTextByTheFormatter);

// A drawing whose support search finds a unit file of 200 units and the inch, foot and
// millimetre among them.
struct UnitDrawing : Drawing
{
  class Services : public RecordingServices
  {
  public:
    QString path;
    CFxString FindSupportFile(const CFxString&, bool, OdRxObject*, int) override { return CFxString(path); }
  };
  UnitDrawing()
  {
    units.path = folder.filePath(QStringLiteral("ornt.unt"));
    QFile file(units.path);
    file.open(QIODevice::WriteOnly);
    file.write("%millimeter,mm\n");
    for (int i = 0; i < 200; ++i)
      file.write(QStringLiteral("$unit%1,u%1\n=%2 millimeter\n").arg(i).arg(i + 1).toUtf8());
    file.write("$inch,in\n=25.4 millimeter\n$foot,ft\n=304.8 millimeter\n");
  }
  QTemporaryDir folder;
  Services units;
};

void UnitsThroughTwoChains(benchmark::State& state)
{
  UnitDrawing drawing;
  double out = 0.0;
  for (auto _ : state) {
    kvt_ConvertUnitsW(24.0, u"inch", u"foot", &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(UnitsThroughTwoChains);

void UnitsByOneRelation(benchmark::State& state)
{
  UnitDrawing drawing;
  double out = 0.0;
  for (auto _ : state) {
    kvt_ConvertUnitsW(24.0, u"inch", u"mm", &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(UnitsByOneRelation);

} // namespace
