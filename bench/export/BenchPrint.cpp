// Printing the drawing of 100,000 entities (lines, circles, arcs, polylines with a bulge and
// text, as bench_dxf makes it) to a PDF on A1 landscape, fitted:
//   BM_PrintToPdf   the plotter: the scene built, painted and written through a QSaveFile
//   BM_Floor        QPainter draws the same segments and dots from a ready array into a
//                   QPdfWriter of the same page and resolution
// After the benchmarks a summary prints both times, their ratio and both file sizes.
#include <benchmark/benchmark.h>

#include "BenchmarkDrawing.h"
#include "BenchmarkViewEnvironment.h"
#include "CFxPlotterPreview.h"
#include "OdDbDatabase.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {
const int kEntities = 100000;

CFxPlotterPreview::Settings a1()
{
  CFxPlotterPreview::Settings s;
  s.paper = QPageSize(QPageSize::A1);
  s.orientation = QPageLayout::Landscape;
  return s;
}

struct Setup
{
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  QTemporaryDir dir;
  std::vector<QLineF> lines;
  std::vector<QPointF> dots;
  Setup()
  {
    // The segments the plotter draws, in the PDF writer's device units (600 dots an inch).
    CFxPlotterPreview plotter(db.get(), a1());
    plotter.SetRecorder(&lines, &dots);
    const QPageLayout layout = plotter.PageLayout();
    const QRectF full = layout.fullRectPixels(600);
    const QRectF paint = layout.paintRectPixels(600);
    QPicture picture;
    QPainter p(&picture);
    plotter.Paint(p, full.translated(-paint.topLeft()), 600 / 25.4);
  }
};

Setup& setup()
{
  static Setup s;
  return s;
}

QString printed() { return setup().dir.filePath(QStringLiteral("plotter.pdf")); }
QString floored() { return setup().dir.filePath(QStringLiteral("floor.pdf")); }

void print()
{
  CFxPlotterPreview plotter(setup().db.get(), a1());
  QString error;
  if (!plotter.PrintToPdf(printed(), &error))
    std::fprintf(stderr, "print failed: %s\n", qPrintable(error));
}

void floor()
{
  QPdfWriter writer(floored());
  writer.setResolution(600);
  writer.setPageLayout(CFxPlotterPreview(setup().db.get(), a1()).PageLayout());
  QPainter p(&writer);
  p.setPen(QPen(Qt::black, 0));
  p.drawLines(setup().lines.data(), int(setup().lines.size()));
  p.drawPoints(setup().dots.data(), int(setup().dots.size()));
}

void BM_PrintToPdf(benchmark::State& state)
{
  for (auto _ : state)
    print();
  state.counters["bytes"] = double(QFileInfo(printed()).size());
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Floor(benchmark::State& state)
{
  for (auto _ : state)
    floor();
  state.counters["bytes"] = double(QFileInfo(floored()).size());
  state.counters["segments"] = double(setup().lines.size());
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(3);

double seconds(void (*work)())
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv)
{
  BenchmarkViewEnvironment environment(argc, argv);
  setup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double plotter = seconds(print);
  const double bare = seconds(floor);
  std::printf("print %d entities to PDF on A1, fit: plotter %.2f s (%lld bytes), floor %.2f s (%lld bytes), ratio %.2f\n",
              kEntities, plotter, static_cast<long long>(QFileInfo(printed()).size()), bare,
              static_cast<long long>(QFileInfo(floored()).size()), bare > 0 ? plotter / bare : 0.0);
  return 0;
}
