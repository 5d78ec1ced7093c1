// Temporary vectors of add-ons painted over a view: 10000 vectors of the input point manager in
// 16 colours painted into a 400 by 400 picture, beside the same lines painted by one
// QPainter::drawLines per colour (the floor: one pen per colour). The argument is how many
// vectors in a row share a colour (1: the colour changes at every vector).
#include "CFxInputPointManagerImpl.h"
#include "OdCmEntityColor.h"

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kVectors = 10000;

OdGePoint3d PointOf(int i, int j)
{
  return OdGePoint3d((i * 37 + j * 11) % 400, (i * 53 + j * 7) % 400, 0);
}

void TemporaryVectorsPainted(benchmark::State& state)
{
  CFxInputPointManagerImpl points;
  for (int i = 0; i < kVectors; ++i)
    points.AddGrVecsVector(nullptr, 1 + (i / int(state.range(0))) % 16, PointOf(i, 0), PointOf(i, 1), false);
  QImage picture(400, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::black);
    QPainter painter(&picture);
    points.DrawTrackers(painter, QTransform());
  }
  state.SetItemsProcessed(state.iterations() * kVectors);
}
BENCHMARK(TemporaryVectorsPainted)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void SameLinesPaintedByColour(benchmark::State& state)
{
  std::vector<std::vector<QLineF>> byColour(16);
  for (int i = 0; i < kVectors; ++i) {
    const OdGePoint3d a = PointOf(i, 0), b = PointOf(i, 1);
    byColour[(i / int(state.range(0))) % 16].emplace_back(a.x, a.y, b.x, b.y);
  }
  QImage picture(400, 400, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (int c = 0; c < 16; ++c) {
      const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(OdUInt8(c + 1));
      painter.setPen(QPen(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), 1));
      painter.drawLines(byColour[c].data(), int(byColour[c].size()));
    }
  }
  state.SetItemsProcessed(state.iterations() * kVectors);
}
BENCHMARK(SameLinesPaintedByColour)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
