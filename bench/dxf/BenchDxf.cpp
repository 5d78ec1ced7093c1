// Benchmarks of the engine's DXF reading and writing, of reading a drawing of many blocks and
// of adding many layers to a drawing.
//
//   bench_dxf [benchmark options]   runs the benchmarks on a drawing of 100,000 entities
//   bench_dxf FILE                  reads FILE once and prints entities, seconds, peak memory
#include <benchmark/benchmark.h>

#include "BenchmarkDrawing.h"
#include "EngineTestServices.h"
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Peak resident memory of the process in bytes (VmHWM).
double peakMemoryBytes()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) * 1024.0;
  return 0.0;
}

// Entities in every block (model and paper space included), without their vertices and
// attributes.
std::size_t countEntities(OdDbDatabase* db)
{
  std::size_t n = 0;
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
  for (const OdDbObjectId& id : blocks->recordIds())
  {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject());
    if (!btr.isNull())
      n += btr->entityIds().size();
  }
  return n;
}

const int kEntities = 100000;

// A drawing of kEntities entities: lines, circles, arcs, polylines and text in turn.
OdDbDatabasePtr makeDrawing() { return makeBenchmarkDrawing(kEntities); }

QByteArray writeDrawing(OdDbDatabase* db)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  return out->data();
}

const QByteArray& drawingBytes()
{
  static const QByteArray bytes = [] {
    OdDbDatabasePtr db = makeDrawing();
    return writeDrawing(db);
  }();
  return bytes;
}

void BM_ReadDxf(benchmark::State& state)
{
  const QByteArray& bytes = drawingBytes();
  for (auto _ : state)
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readDxf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    benchmark::DoNotOptimize(db.get());
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.counters["peak_memory_MB"] = peakMemoryBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

void BM_WriteDxf(benchmark::State& state)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  const QByteArray& bytes = drawingBytes();
  db->readDxf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  std::size_t written = 0;
  for (auto _ : state)
  {
    QByteArray out = writeDrawing(db);
    written = static_cast<std::size_t>(out.size());
    benchmark::DoNotOptimize(out.constData());
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(written));
  state.counters["peak_memory_MB"] = peakMemoryBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

// A drawing of many blocks, each inserting the next one, defined after the block that names
// it (each block's name is looked up in the block table as it is read).
const int kBlocks = 20000;

const QByteArray& blockChainBytes()
{
  static const QByteArray bytes = [] {
    QByteArray out = "  0\nSECTION\n  2\nBLOCKS\n";
    int handle = 0x100;
    for (int i = 0; i < kBlocks; ++i)
    {
      out += QStringLiteral("  0\nBLOCK\n  5\n%1\n  8\n0\n  2\nB%2\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n")
                 .arg(handle++, 0, 16).arg(i).toLatin1();
      if (i + 1 < kBlocks)
        out += QStringLiteral("  0\nINSERT\n  5\n%1\n  8\n0\n  2\nB%2\n 10\n1\n 20\n0\n 30\n0\n")
                   .arg(handle++, 0, 16).arg(i + 1).toLatin1();
      out += QStringLiteral("  0\nENDBLK\n  5\n%1\n  8\n0\n").arg(handle++, 0, 16).toLatin1();
    }
    out += "  0\nENDSEC\n  0\nEOF\n";
    return out;
  }();
  return bytes;
}

void BM_ReadManyBlocks(benchmark::State& state)
{
  const QByteArray& bytes = blockChainBytes();
  for (auto _ : state)
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readDxf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    benchmark::DoNotOptimize(db.get());
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
  state.counters["peak_memory_MB"] = peakMemoryBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadManyBlocks)->Unit(benchmark::kMillisecond);

// Layers added one by one to a drawing's layer table, as a program or a script makes them:
// each is looked for among the table's names and ids. The time per layer should not grow
// with the number of layers (the complexity reported should be linear).
void BM_AddLayers(benchmark::State& state)
{
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state)
  {
    state.PauseTiming();
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    state.ResumeTiming();
    for (int i = 0; i < count; ++i)
    {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(QStringLiteral("Layer %1").arg(i)));
      layers->add(layer);
    }
    state.PauseTiming();
    layers.release();
    db.release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_AddLayers)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

int readOneFile(const char* path)
{
  const auto start = std::chrono::steady_clock::now();
  try
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readFile(OdString(QString::fromLocal8Bit(path)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("entities %zu\nseconds %.4f\npeak_memory_MB %.1f\n", countEntities(db), seconds,
                peakMemoryBytes() / (1024.0 * 1024.0));
  }
  catch (const OdError& e)
  {
    std::fprintf(stderr, "%s: %s\n", path, e.description().toUtf8().constData());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  static OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  int rc = 0;
  if (argc == 2 && std::strncmp(argv[1], "--", 2) != 0)
    rc = readOneFile(argv[1]);
  else
  {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  odUninitialize();
  return rc;
}
