// COPYCLIP of a whole drawing of 100,000 entities: the drawing of the selection alone (wblock),
// then each clipboard type on its own (the DXF, the SVG picture, the PNG picture) and the whole
// copy, beside the engine writing the drawing to DXF in memory, in the same run. Each
// benchmark reports ms per iteration and the peak memory it added (peak_extra_MB: the process's
// peak resident memory, reset before the benchmark, less what was resident then). The CPU
// column is the whole process's (the pictures' scene is laid out by several threads). The
// target: each type within 3x of the engine's DXF.
#include <benchmark/benchmark.h>

#include "BenchmarkDrawing.h"
#include "BenchmarkViewEnvironment.h"
#include "CFxOleServer.h"
#include "CFxScene.h"
#include "OdStaticRxObject.h"
#include "OdDbEntityCopy.h"
#include "OdMemoryStream.h"

#include <QMimeData>

#include <fstream>
#include <string>

namespace {

constexpr int kEntities = 100000;
constexpr int kWidth = 1600, kHeight = 900;

OdDbDatabasePtr& drawing()
{
  static OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  return db;
}

// The drawing of all the entities alone, as COPYCLIP writes it.
OdDbDatabasePtr& copied()
{
  static OdDbDatabasePtr db = OdDbEntityCopy::wblock(
      drawing().get(), OdDbBlockTableRecord::cast(drawing()->getModelSpaceId().openObject())->entityIds(),
      OdGePoint3d::kOrigin, nullptr);
  return db;
}

double statusMB(const char* key)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0)
      return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0.0;
}

// Peak memory from here on: the kernel's peak is reset to what is resident now.
struct PeakFromHere
{
  PeakFromHere()
  {
    std::ofstream("/proc/self/clear_refs") << "5";
    base = statusMB("VmRSS:");
  }
  void report(benchmark::State& state) const { state.counters["peak_extra_MB"] = statusMB("VmHWM:") - base; }
  double base = 0.0;
};

void BM_EngineWritesDxfInMemory(benchmark::State& state)
{
  copied();
  const PeakFromHere peak;
  for (auto _ : state) {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    copied()->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
    benchmark::DoNotOptimize(stream->data().constData());
  }
  peak.report(state);
}
BENCHMARK(BM_EngineWritesDxfInMemory)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CopyClipWblock(benchmark::State& state)
{
  const std::vector<OdDbObjectId> ids = OdDbBlockTableRecord::cast(drawing()->getModelSpaceId().openObject())->entityIds();
  const PeakFromHere peak;
  for (auto _ : state) {
    OdDbDatabasePtr alone = OdDbEntityCopy::wblock(drawing().get(), ids, OdGePoint3d::kOrigin, nullptr);
    benchmark::DoNotOptimize(alone.get());
  }
  peak.report(state);
}
BENCHMARK(BM_CopyClipWblock)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CopyClipDxf(benchmark::State& state)
{
  copied();
  const PeakFromHere peak;
  for (auto _ : state) {
    QByteArray dxf;
    if (!CFxOleServer::WriteDxf(copied().get(), dxf))
      state.SkipWithError("no DXF");
    benchmark::DoNotOptimize(dxf.constData());
  }
  peak.report(state);
}
BENCHMARK(BM_CopyClipDxf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CopyClipSvg(benchmark::State& state)
{
  copied();
  const PeakFromHere peak;
  std::size_t bytes = 0;
  for (auto _ : state) {
    QByteArray svg;
    if (!CFxOleServer::DrawPictures(copied().get(), kWidth, kHeight, &svg, nullptr))
      state.SkipWithError("no SVG");
    bytes = std::size_t(svg.size());
  }
  peak.report(state);
  state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CopyClipSvg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CopyClipPng(benchmark::State& state)
{
  copied();
  const PeakFromHere peak;
  for (auto _ : state) {
    QByteArray png;
    if (!CFxOleServer::DrawPictures(copied().get(), kWidth, kHeight, nullptr, &png))
      state.SkipWithError("no PNG");
    benchmark::DoNotOptimize(png.constData());
  }
  peak.report(state);
}
BENCHMARK(BM_CopyClipPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// What both pictures start from: the scene of the copied drawing laid out and its graphics
// built (a view of its own over the drawing).
void BM_CopyClipSceneOfThePictures(benchmark::State& state)
{
  copied();
  const PeakFromHere peak;
  for (auto _ : state) {
    OdStaticRxObject<CFxScene> scene(copied().get());
    const CFxScene::Space* space = scene.SpaceOf(copied()->getActiveLayoutBTRId());
    benchmark::DoNotOptimize(space);
  }
  peak.report(state);
}
BENCHMARK(BM_CopyClipSceneOfThePictures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Everything a copy puts on the clipboard's data, the three types together.
void BM_CopyClipAllTypes(benchmark::State& state)
{
  copied();
  CFxOleServer server;
  const PeakFromHere peak;
  for (auto _ : state) {
    QMimeData data;
    if (!server.CopyToMimeData(&data, copied(), kWidth, kHeight) || data.formats().size() != 3)
      state.SkipWithError("not all types");
  }
  peak.report(state);
}
BENCHMARK(BM_CopyClipAllTypes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
  BenchmarkViewEnvironment environment(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  copied().release();
  drawing().release();
  return 0;
}
