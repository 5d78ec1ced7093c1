// The view on drawings of what users' drawings hold: 100,000 entities of which a fifth are
// multiline text, hatches (solid and ANSI31) and dimensions (drawn from their points), the rest
// lines, beside a drawing of 100,000 lines at the same places, in the same run, at 1600 x 1000
// pixels offscreen, zoomed to the extents:
//   BM_KindsRepaint  the display device paints the drawing of mixed kinds
//   BM_LinesRepaint  the same count of lines
//   BM_KindsRepaintThroughTextHook  the drawing of mixed kinds with the program's database-root
//                    hook installed, which sets and draws the view's text (without it the render
//                    library sets the text itself)
// A summary prints the first two, their ratio and the repaints per second, with and without the
// hook.
#include <benchmark/benchmark.h>

#include "CFxDbRootExtensionImpl.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "BenchmarkViewEnvironment.h"
#include "OdDbDatabase.h"
#include "OdGsInit.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {
const int kEntities = 100000;
const QSize kSize(1600, 1000);

// Tags of a DXF file with only an ENTITIES section: entity i on a grid of 400 columns.
QByteArray drawingText(bool kinds)
{
  QByteArray out = "0\nSECTION\n2\nENTITIES\n";
  out.reserve(kEntities * 120);
  for (int i = 0; i < kEntities; ++i)
  {
    const QByteArray x = QByteArray::number((i % 400) * 4), y = QByteArray::number((i / 400) * 4);
    const QByteArray x1 = QByteArray::number((i % 400) * 4 + 3), y1 = QByteArray::number((i / 400) * 4 + 3);
    const int kind = kinds && i % 5 == 0 ? (i / 5) % 3 : -1;
    switch (kind)
    {
    case 0:
      out += "0\nMTEXT\n8\n0\n10\n" + x + "\n20\n" + y1 + "\n40\n0.5\n41\n3\n71\n1\n1\nNote {\\C1;" + QByteArray::number(i)
             + "}\\Pline two\n";
      break;
    case 1:
      out += "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\n" + QByteArray(i % 2 ? "SOLID" : "ANSI31") + "\n70\n"
             + QByteArray(i % 2 ? "1" : "0") + "\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n4\n10\n" + x + "\n20\n" + y
             + "\n10\n" + x1 + "\n20\n" + y + "\n10\n" + x1 + "\n20\n" + y1 + "\n10\n" + x + "\n20\n" + y1
             + "\n97\n0\n75\n0\n76\n1\n52\n0\n41\n0.2\n77\n0\n78\n0\n";
      break;
    case 2:
      out += "0\nDIMENSION\n8\n0\n70\n1\n10\n" + x + "\n20\n" + y1 + "\n13\n" + x + "\n23\n" + y + "\n14\n" + x1 + "\n24\n" + y
             + "\n";
      break;
    default:
      out += "0\nLINE\n8\n0\n10\n" + x + "\n20\n" + y + "\n11\n" + x1 + "\n21\n" + y1 + "\n";
      break;
    }
  }
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}

struct View
{
  OdDbDatabasePtr db;
  std::unique_ptr<CFxOverallWindow> widget;
  std::unique_ptr<CFxDisplayDeviceImpl> device;

  explicit View(bool kinds)
  {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.dxf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(drawingText(kinds));
    file.close();
    db = OdDbDatabase::createObject();
    db->readFile(OdString(path));
    widget = std::make_unique<CFxOverallWindow>(nullptr, nullptr, false);
    widget->resize(kSize);
    device = std::make_unique<CFxDisplayDeviceImpl>(db.get());
    device->BindWidget(widget.get());
    device->onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
    device->InitializeLayout(OdDbObjectId());
    device->ZoomExtents();
  }
  void Repaint(QImage& image)
  {
    QPainter p(&image);
    device->Paint(p, QRect(QPoint(0, 0), kSize));
  }
};

View& kindsView()
{
  static View v(true);
  return v;
}

View& linesView()
{
  static View v(false);
  return v;
}

void BM_KindsRepaint(benchmark::State& state)
{
  QImage image(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    kindsView().Repaint(image);
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_KindsRepaint)->Unit(benchmark::kMillisecond);

void BM_LinesRepaint(benchmark::State& state)
{
  QImage image(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    linesView().Repaint(image);
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_LinesRepaint)->Unit(benchmark::kMillisecond);

void BM_KindsRepaintThroughTextHook(benchmark::State& state)
{
  CFxDbRootExtensionImpl hook;
  SetFxDbRootExtension(&hook);
  QImage image(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    kindsView().Repaint(image);
  state.SetItemsProcessed(state.iterations() * kEntities);
  SetFxDbRootExtension(nullptr);
}
BENCHMARK(BM_KindsRepaintThroughTextHook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  BenchmarkViewEnvironment environment(argc, argv);
  {
    kindsView();
    linesView();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QImage image(kSize, QImage::Format_RGB32);
    CFxDbRootExtensionImpl hook;
    for (const bool hooked : { false, true })
    for (double zoom : { 1.0, 10.0 })
    {
      SetFxDbRootExtension(hooked ? &hook : nullptr);
      for (View* v : { &kindsView(), &linesView() })
      {
        v->device->ZoomExtents();
        if (zoom != 1.0)
          v->device->GetActiveView()->zoom(zoom);
      }
      const double kinds = millisecondsPer([&] { kindsView().Repaint(image); }, 10);
      const double lines = millisecondsPer([&] { linesView().Repaint(image); }, 10);
      std::printf("\n%s, zoom %.0f: mixed kinds %.1f ms (%.1f repaints/s), lines %.1f ms: %.2f x the lines\n",
                  hooked ? "text through the hook" : "no text hook", zoom, kinds, 1000.0 / kinds, lines, kinds / lines);
    }
    SetFxDbRootExtension(nullptr);
  }
  for (View* v : { &kindsView(), &linesView() })
  {
    v->device.reset();
    v->widget.reset();
    v->db.release();
  }
  return 0;
}
