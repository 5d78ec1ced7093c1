#include "CFxDrawingPreview.h"

#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "OdDbDatabase.h"
#include "OdStaticRxObject.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QImage CFxDrawingPreview::Render(OdDbDatabase* database, int width, int height, const QColor& background)
{
  if (!database || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return QImage();

  OdStaticRxObject<CFxScene> scene(database);
  const CFxScene::Space* space = scene.SpaceOf(database->getActiveLayoutBTRId());
  QRectF world;
  if (space)
    for (const CFxScene::Record& r : space->records)
      if (!r.IsEmpty() && !r.IsUnbounded() && r.box.isValid())
        world = world.isNull() ? r.box : world.united(r.box);
  // A drawing without bounded entities, or a single point, gets a unit field around it.
  if (world.width() <= 0 || world.height() <= 0) {
    const QPointF c = world.isNull() ? QPointF(0, 0) : world.center();
    const double half = std::max({ 0.5, world.width() / 2, world.height() / 2 });
    world = QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half);
  }

  QImage drawn(width, height, QImage::Format_ARGB32);
  drawn.fill(background);
  if (space) {
    // The field fits the picture with the aspect kept; y grows upwards in the drawing.
    const double scale = std::min(width / world.width(), height / world.height());
    QTransform toDevice;
    toDevice.translate(width / 2.0, height / 2.0);
    toDevice.scale(scale, -scale);
    toDevice.translate(-world.center().x(), -world.center().y());
    QPainter painter(&drawn);
    CFxScenePainter::Options options;
    options.background = background;
    CFxScenePainter scenePainter(painter, scene.Layers(), options);
    scenePainter.PaintSpace(*space, toDevice, QRectF(0, 0, width, height));
    scenePainter.Flush();
  }

  QImage thick(drawn.size(), QImage::Format_RGB32);
  thick.fill(background);
  {
    // Thin lines would vanish when the picture is made smaller: the picture is drawn four
    // times, a pixel apart diagonally, with the background left out.
    QImage lines = drawn;
    for (int y = 0; y < lines.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(lines.scanLine(y));
      for (int x = 0; x < lines.width(); ++x)
        if ((row[x] & 0xFFFFFF) == (background.rgb() & 0xFFFFFF))
          row[x] = 0;
    }
    QPainter painter(&thick);
    for (const QPoint& offset : { QPoint(-1, 1), QPoint(1, 1), QPoint(-1, -1), QPoint(1, -1) })
      painter.drawImage(offset, lines);
  }
  return thick.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
