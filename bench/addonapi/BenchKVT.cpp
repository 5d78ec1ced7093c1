// The add-on interface's own cost: reading CLAYER through the C entry kvt_GetVariableW beside
// calling the interface object directly, a 20-node chain built and freed by the interface
// beside malloc and free of 20 nodes of the same size, and a line's entity data read again
// through kvt_GetEntityDataW (from the copy kept with the line) beside filing the line out
// into a chain each time.
#include "AddOnInterfaceFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbResBufFiler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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

// A drawing with one line, and the line's entity name.
struct LineDrawing : Drawing
{
  LineDrawing()
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 0));
    line->setEndPoint(OdGePoint3d(4, 6, 0));
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
    id = space->appendOdDbEntity(line.get());
    line->setDatabaseDefaults(document.database.get());
    line.release();
    space.release();
    CFxAPI::GetADSName(id, name);
  }
  OdDbObjectId id;
  kvt_name name = {0, 0};
};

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

void FileLineOutEachTime(benchmark::State& state)
{
  LineDrawing drawing;
  for (auto _ : state) {
    OdDbObjectPtr object = drawing.id.openObject();
    OdDbResBufFilerPtr filer = OdDbResBufFiler::createWriter(object->database());
    object->dxfOut(filer.get());
    kvt_resbufW* data = nullptr;
    KVTChain::FromEngine(filer->result().get(), &data, false, false);
    kvt_resbufW* head = KVTChain::NewW(-1);
    CFxAPI::GetADSName(drawing.id, head->value.name);
    head->next = data;
    benchmark::DoNotOptimize(head);
    kvt_FreeListW(head);
  }
}
BENCHMARK(FileLineOutEachTime);

} // namespace
