// Drawings of block references that cost the view far more than their size, made in memory:
//   bench_block_references nested PER LEVELS TOP
//     blocks LEVELS deep, each holding PER references of the one below (one line at the
//     bottom), TOP references of the highest in model space (10 6 40: four million lines shown);
//   bench_block_references clip REFS LINES POINTS
//     one reference of a block of REFS references of a block of LINES lines, clipped by a
//     boundary of POINTS points (1000 1000 100000: a million lines cut by it).
// Prints the time (wall and CPU) of the scene's graphics built, a regeneration, the drawing's
// extents measured (what ZOOM E asks of the drawing before it paints) and a paint of the whole
// at 1600 x 1000 pixels (what REGEN and ZOOM E then paint), the scene's own count of its memory,
// and the process's peak resident memory after the drawing was made and at the end. For the
// drawings of the hostile-input tests:
//   bench_block_references turned 8 12 1      (each block inserts the next eight times, twelve deep)
//   bench_block_references nested 10 6 400    (400 references of blocks ten wide and six deep)
// (turned: as nested, each reference of a level at half the size and turned, so that every
// level is about as large as the one below).
#include "BenchmarkViewEnvironment.h"
#include "ProcessStatus.h"
#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "NestedBlockDrawing.h"
#include "OdStaticRxObject.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Clock
{
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  void Print(const char* what) const
  {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    const double cpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf("%-22s %10.1f ms wall %10.1f ms CPU  peak %8.1f MB\n", what, ms, cpuMs, statusMegabytes("VmHWM:"));
    std::fflush(stdout);
  }
};

OdDbDatabasePtr nestedDrawing(int perBlock, int levels, int top)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  const std::vector<OdDbObjectId> blocks = nestedblocks::makeNestedBlocks(db.get(), perBlock, levels);
  nestedblocks::insertRows(db.get(), blocks.back(), top);
  return db;
}

// Blocks as nestedDrawing's, but the i-th reference of a level at (1.5 i, i mod 3), at half the
// size and turned by 6 i degrees: each level about as large as the one below, every line shown.
OdDbDatabasePtr turnedDrawing(int perBlock, int levels, int top)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  std::vector<OdDbObjectId> blocks;
  for (int level = 1; level <= levels; ++level)
  {
    const OdDbObjectId id = nestedblocks::addBlock(db.get(), QStringLiteral("T%1").arg(level));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite));
    if (level == 1)
      nestedblocks::addLine(block.get(), 0, 0, 1, 0);
    else
      for (int i = 0; i < perBlock; ++i)
        nestedblocks::insert(block.get(), blocks.back(), i * 1.5, i % 3, 0.5, i * 6.0 * M_PI / 180.0);
    blocks.push_back(id);
  }
  nestedblocks::insertRows(db.get(), blocks.back(), top);
  return db;
}

OdDbDatabasePtr clippedDrawing(int refs, int lines, int points)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  const OdDbObjectId rows = nestedblocks::addBlock(db.get(), QStringLiteral("ROWS"));
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(rows.openObject(OdDb::kForWrite));
    for (int i = 0; i < lines; ++i)
      nestedblocks::addLine(block.get(), 0, i, 1000, i + 0.5);
  }
  const OdDbObjectId grid = nestedblocks::addBlock(db.get(), QStringLiteral("GRID"));
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(grid.openObject(OdDb::kForWrite));
    for (int i = 0; i < refs; ++i)
      nestedblocks::insert(block.get(), rows, (i % 32) * 1000.0, (i / 32) * 1000.0);
  }
  const std::vector<OdDbObjectId> top = nestedblocks::insertRows(db.get(), grid, 1);
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(top[0].openObject(OdDb::kForWrite));
  const double across = 32 * 1000.0, up = (refs / 32 + 1) * 1000.0;
  nestedblocks::clipReference(ref.get(), nestedblocks::ringBoundary(QPointF(across / 2, up / 2), std::min(across, up) * 0.45,
                                                                    std::size_t(points)));
  return db;
}

} // namespace

int main(int argc, char** argv)
{
  BenchmarkViewEnvironment environment(argc, argv);
  const std::string mode = argc >= 5 ? argv[1] : "";
  if (mode != "nested" && mode != "turned" && mode != "clip")
  {
    std::fprintf(stderr, "usage: bench_block_references nested|turned PER LEVELS TOP | clip REFS LINES POINTS\n");
    return 2;
  }
  const int a = std::atoi(argv[2]), b = std::atoi(argv[3]), c = std::atoi(argv[4]);
  Clock made;
  OdDbDatabasePtr db = mode == "nested" ? nestedDrawing(a, b, c) : mode == "turned" ? turnedDrawing(a, b, c) : clippedDrawing(a, b, c);
  made.Print("drawing made");
  OdStaticRxObject<CFxScene> scene(db.get());
  scene.SetHostProgress(false);
  Clock built;
  const CFxScene::Space* space = scene.SpaceOf(db->getModelSpaceId());
  built.Print("graphics built");
  Clock regen;
  scene.RegenerateAll();
  regen.Print("regenerated");
  Clock extents;
  db->updateExt();
  extents.Print("extents measured");
  std::printf("extents %g,%g - %g,%g\n", db->getEXTMIN().x, db->getEXTMIN().y, db->getEXTMAX().x, db->getEXTMAX().y);
  space = scene.SpaceOf(db->getModelSpaceId());
  QImage image(1600, 1000, QImage::Format_RGB32);
  image.fill(Qt::black);
  QRectF box;
  for (const CFxScene::Record& r : space->records)
    box = box.united(r.box);
  const double scale = std::min(1600.0 / std::max(box.width(), 1e-9), 1000.0 / std::max(box.height(), 1e-9));
  const QTransform toDevice = QTransform::fromTranslate(-box.left(), -box.bottom()) * QTransform::fromScale(scale, -scale);
  Clock paint;
  {
    QPainter painter(&image);
    CFxScenePainter scenePainter(painter, scene.Layers(), CFxScenePainter::Options());
    scenePainter.PaintSpace(*space, toDevice, QRectF(0, 0, 1600, 1000));
  }
  paint.Print("painted");
  std::printf("scene memory %.1f MB, %zu records, %zu points in the space\n", double(scene.MemoryBytes()) / (1024.0 * 1024.0),
              space->records.size(), space->points.size());
  return 0;
}
