// The add-on interface's own cost: reading CLAYER through the C entry kvt_GetVariableW beside
// calling the interface object directly, and a 20-node chain built and freed by the interface
// beside malloc and free of 20 nodes of the same size.
#include "AddOnInterfaceFixture.h"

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

} // namespace
