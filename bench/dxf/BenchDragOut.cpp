// Dragging 10,000 entities out of a drawing: everything the drag start does before QDrag::exec
// (the temporary file, the drawing of the entities alone written as DXF into it by
// CFxGeometryDrag::WriteTemporaryDrawing, and the drag data), beside the engine writing a drawing of the same entities to DXF alone, in the same
// run, into memory and into a file. The figure to compare is ms per iteration; the target is
// within 1.5x of the floor.
#include <benchmark/benchmark.h>

#include "BenchmarkDrawing.h"
#include "CFxFileBuf.h"
#include "CFxGeometryDrag.h"
#include "EngineTestServices.h"
#include "OdMemoryStream.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

constexpr int kEntities = 10000;

OdDbDatabasePtr& drawing()
{
  static OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  return db;
}

std::vector<OdDbObjectId> entityIds()
{
  return OdDbBlockTableRecord::cast(drawing()->getModelSpaceId().openObject())->entityIds();
}

QByteArray dxfOf(OdDbDatabase* db)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
  return stream->data();
}

void BM_DragOutUpToExec(benchmark::State& state)
{
  const std::vector<OdDbObjectId> ids = entityIds();
  QTemporaryDir folder;
  for (auto _ : state) {
    // As CFxMainTracker::MakeTemporaryDrawingName makes it.
    QTemporaryFile made(folder.filePath(QStringLiteral("XXXXXX.dxf")));
    made.setAutoRemove(false);
    made.open();
    const QString file = made.fileName();
    made.close();
    OdDbDatabasePtr written;   // released after the drag, as the drag start releases it
    if (!CFxGeometryDrag::WriteTemporaryDrawing(drawing().get(), ids, OdGePoint3d(1, 2, 0), file, &written)) {
      state.SkipWithError("the temporary drawing cannot be written");
      break;
    }
    QString token;
    std::unique_ptr<QMimeData> data = CFxGeometryDrag::Start(file, OdGePoint3d(1, 2, 0), {drawing().get(), ids}, &token);
    benchmark::DoNotOptimize(data.get());
    state.PauseTiming();   // QDrag::exec runs here
    written.release();
    CFxGeometryDrag::Finish(token);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DragOutUpToExec)->Unit(benchmark::kMillisecond);

// The floor: the engine writing a drawing that holds just these entities.
void BM_WriteTheEntitiesToDxf(benchmark::State& state)
{
  for (auto _ : state) {
    QByteArray out = dxfOf(drawing().get());
    benchmark::DoNotOptimize(out.constData());
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_WriteTheEntitiesToDxf)->Unit(benchmark::kMillisecond);

// The same floor written into a file, as the drag writes its temporary drawing.
void BM_WriteTheEntitiesToDxfFile(benchmark::State& state)
{
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("floor.dxf"));
  for (auto _ : state) {
    CFxFileBufPtr out = CFxFileBuf::createObject();
    if (!out->Open(CFxString(file), Oda::kFileWrite, Oda::kCreateAlways, Oda::kShareDenyNo)) {
      state.SkipWithError("the file cannot be written");
      break;
    }
    drawing()->writeFile(out.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_WriteTheEntitiesToDxfFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  static OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  drawing().release();
  odUninitialize();
  return 0;
}
