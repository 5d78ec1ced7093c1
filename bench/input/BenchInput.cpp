// Picking one entity, selecting half of the drawing by a window (also at a script's selection
// prompt), and moving the mouse with a rubber line, over the shared benchmark drawing of 100,000 entities, both through a prepared pick
// index and through the view's own pick source (the display device's spatial index, the entities
// opened as they are found: what the program's prompts use). Each figure is printed beside its
// floor: a pick and a window by a walk over every entity (what the spatial index saves), and a
// frame that draws the whole drawing again (what drawing trackers over the cached picture saves).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <deque>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include "CFxCursor.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxViewPickSource.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxPickIndex.h"
#include "CFxSelectionSet.h"
#include "CFxTokenSelection.h"
#include "CFxTokenUserIO.h"
#include "OdDbLayerTableRecord.h"
#include "CFxPickShapeBuilder.h"
#include "CFxUserIOLineTracker.h"
#include "BenchmarkDrawing.h"
#include "EngineTestServices.h"
#include "OdDbBlockTableRecord.h"
#include "OdGsInit.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "CFxOsnapFinder.h"
#include "OdDbPolyline.h"

namespace {

constexpr int kEntities = 100000;
constexpr double kWidth = 1000.0, kHeight = 100.0;  // the drawing's grid of 1000 columns
constexpr int kViewWidth = 1600, kViewHeight = 1000;
constexpr double kAperture = 3 * kWidth / kViewWidth;  // PICKBOX 3 at the drawing's full extent


// The shared benchmark drawing, its entities made pick shapes and put into the pick index.
struct Drawing
{
  Drawing()
  {
    db = makeBenchmarkDrawing(kEntities);
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    for (const OdDbObjectId& id : ms->entityIds()) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      shapes.push_back(CFxPickShapeBuilder::FromEntity(id, entity.get()));
    }
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    index.Load(shapes);  // made whole at once, as the token prompts make theirs
    indexBytes = double(mallinfo2().uordblks + mallinfo2().hblkhd) - double(before);
  }
  OdDbDatabasePtr db;
  CFxPickIndex index;
  std::vector<CFxPickShape> shapes;
  double indexBytes = 0;  // the heap the index holds
};

Drawing* g_drawing = nullptr;

Drawing& TheDrawing()
{
  return *g_drawing;
}

// A display device showing the drawing's model space, its spatial index built.
struct View
{
  explicit View(OdDbDatabase* db) : device(db), source(&device)
  {
    device.onSize(QPoint(0, kViewHeight), QPoint(kViewWidth, 0));
    device.InitializeLayout(db->findLayoutNamed(OdString(u"Model")));
    device.GetSpatialIndex();
  }
  CFxDisplayDeviceImpl device;
  CFxViewPickSource source;
};

View* g_view = nullptr;

View& TheView()
{
  if (!g_view)
    g_view = new View(TheDrawing().db.get());
  return *g_view;
}

QTransform WorldToPixel()
{
  const double scale = kViewWidth / kWidth;
  return QTransform(scale, 0, 0, -scale, 0, kViewHeight);
}

// One click at a time at places spread over the drawing (the same places in every run), each
// picked from the source.
void PickClicks(benchmark::State& state, const CFxPickSource* source)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> atX(0.0, kWidth), atY(0.0, kHeight);
  int found = 0;
  for (auto _ : state) {
    CFxSelectionSet set(source);
    found += set.SelectByPoint(QPointF(atX(random), atY(random)), kAperture);
  }
  benchmark::DoNotOptimize(found);
}

void PickOneClick(benchmark::State& state)
{
  PickClicks(state, &TheDrawing().index);
}

void PickOneClickInView(benchmark::State& state)
{
  PickClicks(state, &TheView().source);
}

void PickOneClickByWalk(benchmark::State& state)
{
  Drawing& d = TheDrawing();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> atX(0.0, kWidth), atY(0.0, kHeight);
  int found = 0;
  for (auto _ : state) {
    const QPointF p(atX(random), atY(random));
    const CFxPickShape* best = nullptr;
    double bestDistance = kAperture;
    for (const CFxPickShape& s : d.shapes) {
      const double dist = s.DistanceTo(p);
      if (dist <= bestDistance) {
        best = &s;
        bestDistance = dist;
      }
    }
    found += best ? 1 : 0;
  }
  benchmark::DoNotOptimize(found);
}

// A window over the left half of the drawing, selected from the source.
void WindowHalf(benchmark::State& state, const CFxPickSource* source)
{
  int found = 0;
  for (auto _ : state) {
    CFxSelectionSet set(source);
    found = set.SelectByWindow(QPointF(-10, -10), QPointF(kWidth / 2, kHeight + 10));
  }
  state.counters["selected"] = found;
}

void WindowHalfTheDrawing(benchmark::State& state)
{
  WindowHalf(state, &TheDrawing().index);
}

void WindowHalfTheDrawingInView(benchmark::State& state)
{
  WindowHalf(state, &TheView().source);
}

void WindowHalfTheDrawingByWalk(benchmark::State& state)
{
  Drawing& d = TheDrawing();
  const QRectF box(QPointF(-10, -10), QPointF(kWidth / 2, kHeight + 10));
  int found = 0;
  for (auto _ : state) {
    std::vector<OdDbObjectId> ids;
    for (const CFxPickShape& s : d.shapes)
      if (s.InsideRect(box))
        ids.push_back(s.Id());
    CFxSelectionSet set;
    found = set.SelectIds(ids);
  }
  state.counters["selected"] = found;
}

// A small window (ten by ten units, about a hundred entities) through the view's source.
void WindowSmallInView(benchmark::State& state)
{
  int found = 0;
  for (auto _ : state) {
    CFxSelectionSet set(&TheView().source);
    found = set.SelectByWindow(QPointF(500, 40), QPointF(510, 50));
  }
  state.counters["selected"] = found;
}

// A script's window selection at the token reader's prompt ("W", two corners, Enter: the
// "ERASE W ..." of a batch script), over the drawing's model space. The prompts keep the
// space's shapes from one selection to the next; with everyLayerChange a layer is opened for
// change before each selection, after which the whole space is indexed again (what every
// selection cost while each made its own index). keptMB is the heap the prompts keep for the
// drawing, beside indexMB, the heap of the drawing's pick index with its shapes.
void ScriptWindow(benchmark::State& state, const char* from, const char* to, bool everyLayerChange)
{
  OdDbDatabase* db = TheDrawing().db.get();
  std::deque<OdResBufPtr> tokens;
  CFxTokenUserIOPtr io = CFxTokenUserIO::createObject(
    [&tokens](OdResBufPtr& token) {
      if (tokens.empty())
        return false;
      token = tokens.front();
      tokens.pop_front();
      return true;
    },
    [](const QString&) {});
  io->setDatabase(db);
  // The heap that the prompts keep for the drawing (measured at the first selection, which
  // makes what they keep), beside the heap of the drawing's pick index made whole (the peer).
  static const double kept = [&] {
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    tokens = { OdResBuf::newRb(OdResBuf::kRtString, OdString(u"")) };
    CFxTokenSelection::Select(*io, OdString(), OdString());
    return double(mallinfo2().uordblks + mallinfo2().hblkhd) - double(before);
  }();
  state.counters["keptMB"] = kept / 1e6;
  state.counters["indexMB"] = TheDrawing().indexBytes / 1e6;
  int found = 0;
  for (auto _ : state) {
    if (everyLayerChange)
      db->getLayerZeroId().openObject(OdDb::kForWrite);
    for (const char* answer : { "W", from, to, "" })
      tokens.push_back(OdResBuf::newRb(OdResBuf::kRtString, OdString(answer)));
    found = int(CFxTokenSelection::Select(*io, OdString(), OdString())->numEntities());
  }
  state.counters["selected"] = found;
}

void ScriptWindowSmall(benchmark::State& state)
{
  ScriptWindow(state, "500,40", "510,50", false);
}

void ScriptWindowSmallAfterLayerChange(benchmark::State& state)
{
  ScriptWindow(state, "500,40", "510,50", true);
}

void ScriptWindowHalf(benchmark::State& state)
{
  ScriptWindow(state, "-10,-10", "500,110", false);
}

// The whole drawing drawn over a black image, white on black.
void DrawWholeDrawing(QImage& image)
{
  image.fill(Qt::black);
  QPainter p(&image);
  p.setPen(QPen(Qt::white, 0));
  p.setTransform(WorldToPixel());
  for (const CFxPickShape& s : TheDrawing().shapes) {
    for (const QLineF& l : s.Segments())
      p.drawLine(l);
    for (const auto& c : s.Circles())
      p.drawEllipse(c.center, c.radius, c.radius);
  }
}

// The drawing rendered once into the view's cached picture.
QImage& CachedPicture()
{
  static QImage picture = [] {
    QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    DrawWholeDrawing(image);
    return image;
  }();
  return picture;
}

// One mouse move: the trackers follow the cursor, the cached picture is put back and the
// rubber line and cursor are drawn over it.
void RubberLineFrame(benchmark::State& state)
{
  QImage& picture = CachedPicture();
  QImage frame(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  CFxInputPointManagerImpl manager;
  CFxUserIOLineTracker line(OdGePoint3d(500, 50, 0));
  CFxBigCrossCursor cross;
  manager.AddTracker(&line);
  manager.AddTracker(&cross);
  const QTransform toPixel = WorldToPixel();
  int step = 0;
  for (auto _ : state) {
    manager.UpdateTrackers(OdGePoint3d(10.0 + (step++ % 900), 5.0 + (step % 90), 0));
    QPainter p(&frame);
    p.drawImage(0, 0, picture);
    manager.DrawTrackers(p, toPixel);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void FullRedrawFrame(benchmark::State& state)
{
  QImage frame(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state)
    DrawWholeDrawing(frame);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- Running object snaps ---------------------------------------------------------------------

// The benchmark drawing with a polyline of 100,000 vertices zigzagging over all of it, shown in
// a view of its own.
constexpr int kPolylineVertices = 100000;
constexpr double kSnapAperture = 10 * kWidth / kViewWidth;  // APERTURE 10 at the full extent
constexpr int kSixModes = 1 | 2 | 4 | 16 | 32 | 512;      // end, mid, centre, quadrant, crossing, nearest

struct SnapDrawing
{
  SnapDrawing()
  {
    db = makeBenchmarkDrawing(kEntities);
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    for (int i = 0; i < kPolylineVertices; ++i)
      pline->addVertexAt(unsigned(i), OdGePoint2d(kWidth * i / kPolylineVertices, (i % 2) ? kHeight * 0.37 : kHeight * 0.63));
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    ms->appendOdDbEntity(pline);
    ids = ms->entityIds();
    view = std::make_unique<View>(db.get());
  }
  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> ids;
  std::unique_ptr<View> view;
};

SnapDrawing* g_snapDrawing = nullptr;

SnapDrawing& TheSnapDrawing()
{
  if (!g_snapDrawing)
    g_snapDrawing = new SnapDrawing();
  return *g_snapDrawing;
}

// The input point manager of a prompt over the view.
struct SnapManager : CFxInputPointManagerImpl
{
  const CFxPickSource* source = nullptr;
  const CFxPickSource* OsnapSource() const override { return source; }
  double OsnapAperture() const override { return kSnapAperture; }
};

// One mouse move at a time at places spread over the drawing: the running snap there.
void RunningSnapPerMove(benchmark::State& state)
{
  SnapDrawing& d = TheSnapDrawing();
  SnapManager manager;
  manager.source = &d.view->source;
  manager.SetCurrentOSMODE(kSixModes);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> atX(0.0, kWidth), atY(0.0, kHeight);
  int found = 0;
  for (auto _ : state) {
    manager.InputPoint(OdGePoint3d(atX(random), atY(random), 0), nullptr);
    found += manager.GetOsnapPoint(false) ? 1 : 0;
  }
  state.counters["found"] = double(found) / double(state.iterations());
}

// The same snaps by trying every entity of the drawing.
void RunningSnapByWalk(benchmark::State& state)
{
  SnapDrawing& d = TheSnapDrawing();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> atX(0.0, kWidth), atY(0.0, kHeight);
  int found = 0;
  for (auto _ : state)
    found += CFxOsnapFinder::FindAmong(d.ids, kSixModes, QPointF(atX(random), atY(random)), kSnapAperture) ? 1 : 0;
  state.counters["found"] = double(found) / double(state.iterations());
}

// One frame of a mouse move with snaps: the snap found, the cached picture put back, the rubber
// line and the marker drawn.
void RunningSnapFrame(benchmark::State& state)
{
  SnapDrawing& d = TheSnapDrawing();
  QImage& picture = CachedPicture();
  QImage frame(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  SnapManager manager;
  manager.source = &d.view->source;
  manager.SetCurrentOSMODE(kSixModes);
  CFxUserIOLineTracker line(OdGePoint3d(500, 50, 0));
  manager.AddTracker(&line);
  const QTransform toPixel = WorldToPixel();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> atX(0.0, kWidth), atY(0.0, kHeight);
  for (auto _ : state) {
    manager.UpdateTrackers(manager.InputPoint(OdGePoint3d(atX(random), atY(random), 0), nullptr));
    QPainter p(&frame);
    p.drawImage(0, 0, picture);
    manager.DrawTrackers(p, toPixel);
    manager.DrawOsnapMarker(p, toPixel, Qt::white);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(RunningSnapPerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(RunningSnapByWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RunningSnapFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PickOneClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(PickOneClickInView)->Unit(benchmark::kMicrosecond);
BENCHMARK(PickOneClickByWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowHalfTheDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowHalfTheDrawingInView)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowHalfTheDrawingByWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowSmallInView)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptWindowSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptWindowSmallAfterLayerChange)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptWindowHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(RubberLineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  static OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  odgsInitialize();
  g_drawing = new Drawing();
  CachedPicture();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The view goes before the drawing, the drawing before the engine.
  delete g_snapDrawing;
  delete g_view;
  delete g_drawing;
  odgsUninitialize();
  odUninitialize();
  return 0;
}
