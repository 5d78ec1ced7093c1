// Picking one entity, selecting half of the drawing by a window, and moving the mouse with a
// rubber line, over a drawing of 100,000 lines and circles. Each figure is printed beside its
// floor: a pick and a window by a walk over every entity (what the spatial index saves), and a
// frame that draws the whole drawing again (what drawing trackers over the cached picture saves).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include "OdDbStub.h"
#include "CFxCursor.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxPickIndex.h"
#include "CFxSelectionSet.h"
#include "CFxUserIOLineTracker.h"

namespace {

constexpr int kEntities = 100000;
constexpr double kSize = 10000.0;  // the drawing is 10,000 units square
constexpr int kViewWidth = 1600, kViewHeight = 1000;
constexpr double kAperture = 3 * kSize / kViewWidth;  // PICKBOX 3 at the drawing's full extent

OdDbObjectId Id(int n)
{
  // Ids of no drawing: selection and the index only compare them (by handle).
  static std::map<int, std::unique_ptr<OdDbStub>> stubs;
  std::unique_ptr<OdDbStub>& stub = stubs[n];
  if (!stub)
    stub = std::make_unique<OdDbStub>(nullptr, OdDbHandle(OdUInt64(n)));
  return OdDbObjectId(stub.get());
}

struct Drawing
{
  Drawing()
  {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> at(0.0, kSize), len(-40.0, 40.0), radius(1.0, 20.0);
    for (int i = 0; i < kEntities; ++i) {
      CFxPickShape s(Id(i + 1));
      const QPointF p(at(random), at(random));
      if (i % 4 == 3)
        s.AddCircle(p, radius(random));
      else
        s.AddSegment(p, p + QPointF(len(random), len(random)));
      index.Insert(s);
      shapes.push_back(s);
    }
  }
  CFxPickIndex index;
  std::vector<CFxPickShape> shapes;
};

Drawing& TheDrawing()
{
  static Drawing d;
  return d;
}

QTransform WorldToPixel()
{
  const double scale = kViewWidth / kSize;
  return QTransform(scale, 0, 0, -scale, 0, kViewHeight);
}

void PickOneClick(benchmark::State& state)
{
  Drawing& d = TheDrawing();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0.0, kSize);
  int found = 0;
  for (auto _ : state) {
    CFxSelectionSet set(&d.index);
    found += set.SelectByPoint(QPointF(at(random), at(random)), kAperture);
  }
  benchmark::DoNotOptimize(found);

}

void PickOneClickByWalk(benchmark::State& state)
{
  Drawing& d = TheDrawing();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0.0, kSize);
  int found = 0;
  for (auto _ : state) {
    const QPointF p(at(random), at(random));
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

void WindowHalfTheDrawing(benchmark::State& state)
{
  Drawing& d = TheDrawing();
  int found = 0;
  for (auto _ : state) {
    CFxSelectionSet set(&d.index);
    found = set.SelectByWindow(QPointF(-100, -100), QPointF(kSize / 2, kSize + 100));
  }
  state.counters["selected"] = found;
}

void WindowHalfTheDrawingByWalk(benchmark::State& state)
{
  Drawing& d = TheDrawing();
  const QRectF box(QPointF(-100, -100), QPointF(kSize / 2, kSize + 100));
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

// The drawing rendered once into the view's cached picture.
QImage& CachedPicture()
{
  static QImage picture = [] {
    QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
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
  CFxUserIOLineTracker line(OdGePoint3d(5000, 5000, 0));
  CFxBigCrossCursor cross;
  manager.AddTracker(&line);
  manager.AddTracker(&cross);
  const QTransform toPixel = WorldToPixel();
  int step = 0;
  for (auto _ : state) {
    manager.UpdateTrackers(OdGePoint3d(100.0 + (step++ % 9000), 2000.0 + (step % 5000), 0));
    QPainter p(&frame);
    p.drawImage(0, 0, picture);
    manager.DrawTrackers(p, toPixel);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void FullRedrawFrame(benchmark::State& state)
{
  QImage frame(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
  const QTransform toPixel = WorldToPixel();
  for (auto _ : state) {
    frame.fill(Qt::black);
    QPainter p(&frame);
    p.setPen(QPen(Qt::white, 0));
    p.setTransform(toPixel);
    for (const CFxPickShape& s : TheDrawing().shapes) {
      for (const QLineF& l : s.Segments())
        p.drawLine(l);
      for (const auto& c : s.Circles())
        p.drawEllipse(c.center, c.radius, c.radius);
    }
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(PickOneClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(PickOneClickByWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowHalfTheDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowHalfTheDrawingByWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(RubberLineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRedrawFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  TheDrawing();
  CachedPicture();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
