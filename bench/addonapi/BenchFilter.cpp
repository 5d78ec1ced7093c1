// The selection filter language's cost per entity: a line tested against a type-and-layer
// filter through the selection sets' filter (the line filed out, then evaluated), through the
// add-on interface's entity-matches-filter (its data from the copy kept with the line), and the
// evaluation alone on data already filed; beside the floor of the same run, the line opened and
// its record name and layer read, which is all a test of those two values cannot do without.
#include "BenchLineDrawing.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionFilter.h"
#include "KVTFilter.h"

#include <benchmark/benchmark.h>

namespace {

struct FilterDrawing : BenchLineDrawing
{
  FilterDrawing()
  {
    filter = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 8, u"0", 0);
    KVTChain::ToEngine(filter, engineFilter, document.database.get());
  }
  ~FilterDrawing() { KVTChain::Free(filter); }
  kvt_resbufW* filter = nullptr;
  OdResBufPtr engineFilter;
};

void SelectionSetFilterAccepts(benchmark::State& state)
{
  FilterDrawing drawing;
  const CFxSelectionFilter filter(drawing.engineFilter.get());
  for (auto _ : state)
    benchmark::DoNotOptimize(filter.Accepts(drawing.id));
}
BENCHMARK(SelectionSetFilterAccepts);

void EntityMatchesFilterSlot(benchmark::State& state)
{
  FilterDrawing drawing;
  for (auto _ : state)
    benchmark::DoNotOptimize(kvt_EntityMatchesFilter(drawing.name, drawing.filter));
}
BENCHMARK(EntityMatchesFilterSlot);

void EvaluationAlone(benchmark::State& state)
{
  FilterDrawing drawing;
  kvt_resbufW* data = kvt_GetEntityDataW(drawing.name, 0);
  for (auto _ : state) {
    int errorNumber = 0;
    benchmark::DoNotOptimize(KVTFilter::Matches(drawing.filter, data, &errorNumber));
  }
  kvt_FreeListW(data);
}
BENCHMARK(EvaluationAlone);

// The floor: the entity opened, its record name and layer read.
void FloorTypeAndLayerRead(benchmark::State& state)
{
  FilterDrawing drawing;
  for (auto _ : state) {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(drawing.id);
    OdString type = entity->dxfRecordName();
    OdString layer = entity->layer();
    benchmark::DoNotOptimize(type);
    benchmark::DoNotOptimize(layer);
  }
}
BENCHMARK(FloorTypeAndLayerRead);

} // namespace
