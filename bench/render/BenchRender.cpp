// Benchmarks of the view on a drawing of 100,000 entities (lines, circles, arcs, polylines with
// a bulge and text, as bench_dxf makes it), at 1600 x 1000 pixels offscreen, zoomed to its
// extents:
//   BM_FullRepaint   the display device paints the whole drawing
//   BM_Floor         QPainter draws the same segments and dots from a ready array (the floor)
//   BM_PanFrame      one frame of a middle-button pan (from the cached picture)
//   BM_WheelFrame    one frame of a wheel zoom (from the cached picture)
// After the benchmarks a summary prints the repaint beside the floor, their ratio, frames per
// second, and the memory of the view's caches beside that of the drawing.
#include <benchmark/benchmark.h>

#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "CFxViewCanvas.h"
#include "BenchmarkDrawing.h"
#include "BenchmarkViewEnvironment.h"
#include "OdDbDatabase.h"
#include "OdGsInit.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {
const int kEntities = 100000;
const QSize kSize(1600, 1000);

double residentBytes()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) * 1024.0;
  return 0.0;
}

struct Setup
{
  double dbBytes = 0;
  double sceneBytes = 0;   // resident growth while the scene was built
  double buildMs = 0;      // building the graphics and index of every entity
  OdDbDatabasePtr db;
  std::unique_ptr<CFxOverallWindow> widget;
  std::unique_ptr<CFxDisplayDeviceImpl> device;
  std::vector<QLineF> lines;
  std::vector<QPointF> dots;

  Setup()
  {
    const double before = residentBytes();
    db = makeBenchmarkDrawing(kEntities);
    dbBytes = residentBytes() - before;
    widget = std::make_unique<CFxOverallWindow>(nullptr, nullptr, false);
    widget->resize(kSize);
    const double beforeScene = residentBytes();
    device = std::make_unique<CFxDisplayDeviceImpl>(db.get());
    device->BindWidget(widget.get());
    device->onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
    const auto start = std::chrono::steady_clock::now();
    device->InitializeLayout(OdDbObjectId());
    buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    device->ZoomExtents();
    sceneBytes = residentBytes() - beforeScene;
    // The segments and dots of one repaint, for the floor.
    QImage image(kSize, QImage::Format_RGB32);
    QPainter p(&image);
    device->SetRecorder(&lines, &dots);
    device->Paint(p, QRect(QPoint(0, 0), kSize));
    device->SetRecorder(nullptr, nullptr);
  }
};

Setup& setup()
{
  static Setup s;
  return s;
}

void fullRepaint(QImage& image)
{
  QPainter p(&image);
  setup().device->Paint(p, QRect(QPoint(0, 0), kSize));
}

void floorRepaint(QImage& image)
{
  const Setup& s = setup();
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::black);
  p.setPen(QPen(Qt::white, 0));
  p.drawLines(s.lines.data(), int(s.lines.size()));
  p.drawPoints(s.dots.data(), int(s.dots.size()));
}

void BM_FullRepaint(benchmark::State& state)
{
  QImage image(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    fullRepaint(image);
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_Floor(benchmark::State& state)
{
  QImage image(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    floorRepaint(image);
  state.counters["segments"] = double(setup().lines.size());
  state.counters["dots"] = double(setup().dots.size());
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

// A frame as the widget paints it: the canvas onto an image of the widget's size.
void frame(QImage& image)
{
  QPainter p(&image);
  setup().widget->Canvas().Paint(p, kSize);
}

void BM_PanFrame(benchmark::State& state)
{
  QImage image(kSize, QImage::Format_RGB32);
  CFxViewCanvas& canvas = setup().widget->Canvas();
  frame(image);   // the picture
  QPoint at(800, 500);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  canvas.MousePress(&press);
  int step = 0;
  for (auto _ : state)
  {
    at += QPoint((step++ / 50) % 2 ? -3 : 3, 1 - (step % 3));
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    canvas.MouseMove(&move);
    frame(image);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
  canvas.MouseRelease(&release);
  state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["from_picture"] = canvas.GetLastPaint().fromPicture ? 1 : 0;
}
BENCHMARK(BM_PanFrame)->Unit(benchmark::kMillisecond);

void BM_WheelFrame(benchmark::State& state)
{
  QImage image(kSize, QImage::Format_RGB32);
  CFxViewCanvas& canvas = setup().widget->Canvas();
  int step = 0;
  for (auto _ : state)
  {
    const QPointF at(400 + (step % 7) * 100, 500);
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, (step++ / 4) % 2 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    canvas.Wheel(&wheel);
    frame(image);
  }
  state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["from_picture"] = canvas.GetLastPaint().fromPicture ? 1 : 0;
}
BENCHMARK(BM_WheelFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  BenchmarkViewEnvironment environment(argc, argv);
  {
    setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The summary: the whole drawing, then a tenth of it across (entities drawn as curves).
    Setup& s = setup();
    QImage image(kSize, QImage::Format_RGB32);
    for (double zoom : { 1.0, 10.0 })
    {
      s.device->ZoomExtents();
      if (zoom != 1.0)
        s.device->GetActiveView()->zoom(zoom);
      s.lines.clear();
      s.dots.clear();
      {
        QPainter p(&image);
        s.device->SetRecorder(&s.lines, &s.dots);
        s.device->Paint(p, QRect(QPoint(0, 0), kSize));
        s.device->SetRecorder(nullptr, nullptr);
      }
      const double repaint = millisecondsPer([&] { fullRepaint(image); }, 20);
      const double floor = millisecondsPer([&] { floorRepaint(image); }, 20);
      std::printf("\nzoom %.0f: full repaint %.1f ms (%.1f repaints/s), floor %.1f ms: %.2f x the floor "
                  "(%zu segments, %zu dots)\n",
                  zoom, repaint, 1000.0 / repaint, floor, repaint / floor, s.lines.size(), s.dots.size());
    }
    // The same repaint with the grid on, its points 10 pixels apart.
    {
      s.device->ZoomExtents();
      const double pixelsPerUnit = std::sqrt(std::fabs(s.device->GetActiveView()->WorldToDevice().determinant()));
      const double unit = 10.0 / pixelsPerUnit;
      odDbSetGRIDUNIT(s.db.get(), OdGePoint2d(unit, unit));
      // Repaints with the grid and without alternate, so that a loaded machine weighs on both
      // alike; the medians are compared. Warm: the same camera each time (the grid's picture is
      // copied); moved: the camera changes a little before each repaint (the grid drawn anew).
      CFxView* view = s.device->GetActiveView();
      int step = 0;
      const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      const auto compare = [&](bool move, const std::function<void()>& paint) {
        std::vector<double> on, off;
        for (int i = 0; i < 31; ++i)
          for (bool grid : { true, false })
          {
            odDbSetGRIDMODE(s.db.get(), grid);
            if (move)
              view->zoom(step++ % 2 ? 1.0 / 1.001 : 1.001);
            else
              paint();   // the picture of this camera, made once
            (grid ? on : off).push_back(millisecondsPer(paint, 1));
          }
        odDbSetGRIDMODE(s.db.get(), true);
        paint();
        odDbSetGRIDMODE(s.db.get(), false);
        return std::make_pair(median(on), median(off));
      };
      const auto [with, without] = compare(false, [&] { fullRepaint(image); });
      odDbSetGRIDMODE(s.db.get(), true);
      fullRepaint(image);
      const std::size_t points = s.device->LastGridPoints();
      const auto [withMoved, withoutMoved] = compare(true, [&] { fullRepaint(image); });
      const auto [backWith, backWithout] = compare(true, [&] {
        QPainter p(&image);
        s.device->PaintBackground(p, QRect(QPoint(0, 0), kSize));
      });
      odDbSetGRIDMODE(s.db.get(), false);
      std::printf("grid on: full repaint %.1f ms (%zu grid points) beside %.1f ms without it: %.2f x (medians of 31)\n",
                  with, points, without, with / without);
      std::printf("grid on, camera moved before each repaint: %.1f ms beside %.1f ms without it: %.2f x\n", withMoved,
                  withoutMoved, withMoved / withoutMoved);
      std::printf("the background alone, camera moved: %.2f ms with the grid beside %.2f ms without it\n", backWith,
                  backWithout);
    }
    s.device->ZoomExtents();
    frame(image);   // the widget's picture counts too
    const auto start = std::chrono::steady_clock::now();
    s.device->SetRegeneration(true);
    s.device->Update(kSize.width(), kSize.height(), false);
    const double regenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("graphics of every entity built in %.0f ms when the drawing was shown, %.0f ms when regenerated\n",
                s.buildMs, regenMs);
    std::printf("view caches %.1f MB (scene %.1f MB counted, resident growth %.1f MB), drawing %.1f MB resident\n",
                double(s.device->MemoryBytes()) / 1048576.0, double(s.device->GetScene()->MemoryBytes()) / 1048576.0,
                s.sceneBytes / 1048576.0, s.dbBytes / 1048576.0);
  }
  setup().device.reset();
  setup().widget.reset();
  setup().db.release();
  return 0;
}
