#include "CFxOleServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "CFxSvgPicture.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdStaticRxObject.h"

namespace {

// The box of what the space draws, unbounded entities (rays, construction lines) left out;
// false when it draws nothing else. A point or a line along an axis counts with its size of
// nothing across.
bool DrawnBox(const CFxScene::Space& space, QRectF& box)
{
  bool any = false;
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const CFxScene::Record& r : space.records) {
    if (r.IsEmpty() || r.IsUnbounded())
      continue;
    const QRectF b = r.box.normalized();
    if (!std::isfinite(b.left()) || !std::isfinite(b.right()) || !std::isfinite(b.top()) || !std::isfinite(b.bottom()))
      continue;
    if (!any) {
      left = b.left(), right = b.right(), bottom = b.top(), top = b.bottom();
      any = true;
      continue;
    }
    left = std::min(left, b.left());
    right = std::max(right, b.right());
    bottom = std::min(bottom, b.top());
    top = std::max(top, b.bottom());
  }
  box = QRectF(QPointF(left, bottom), QPointF(right, top));
  return any;
}

// Paints the active layout of the scene's drawing fitted into the area (aspect kept, 2% margin)
// on white paper; the painter is left as it was.
void PaintLayout(QPainter& painter, CFxScene& scene, const CFxScene::Space& space, const QRectF& world,
                 OdDbDatabase* database, int width, int height)
{
  painter.fillRect(QRectF(0, 0, width, height), Qt::white);
  // A line along an axis gets an area of its length across; a point one unit.
  QRectF field = world;
  double side = std::max(world.width(), world.height());
  if (!(side > 0))
    side = 1.0;
  if (field.width() <= 0)
    field.adjust(-side / 2, 0, side / 2, 0);
  if (field.height() <= 0)
    field.adjust(0, -side / 2, 0, side / 2);
  const double scale = std::min(width / field.width(), height / field.height()) / 1.02;
  QTransform toDevice;
  toDevice.translate(width / 2.0, height / 2.0);
  toDevice.scale(scale, -scale);   // y grows upwards in the drawing
  toDevice.translate(-field.center().x(), -field.center().y());
  CFxScenePainter::Options options;
  options.background = Qt::white;   // colour 7 shows black on it
  options.viewHeight = height;
  CFxScenePainter scenePainter(painter, scene.Layers(), options);
  const QRectF area(0, 0, width, height);
  scenePainter.PaintSpace(space, toDevice, area);
  // A sheet shows model space as its viewports show it.
  const OdDbObjectId modelId = database->getModelSpaceId();
  if (database->getActiveLayoutBTRId() != modelId)
    if (const CFxScene::Space* model = scene.SpaceOf(modelId))
      scenePainter.PaintViewports(space, *model, toDevice, area.toAlignedRect());
  scenePainter.Flush();
}

} // namespace

const QString& CFxOleServer::DxfType()
{
  static const QString type = QStringLiteral("image/vnd.dxf");
  return type;
}

const QString& CFxOleServer::SvgType()
{
  static const QString type = QStringLiteral("image/svg+xml");
  return type;
}

const QString& CFxOleServer::PngType()
{
  static const QString type = QStringLiteral("image/png");
  return type;
}

CFxOleServer* CFxOleServer::Register()
{
  return new CFxOleServer();
}

void CFxOleServer::Revoke(CFxOleServer* server)
{
  delete server;
}

bool CFxOleServer::WriteDxf(OdDbDatabase* database, QByteArray& dxf)
{
  if (!database)
    return false;
  try {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    database->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16);
    dxf = stream->data();
    return !dxf.isEmpty();
  } catch (const OdError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CFxOleServer::DrawPictures(OdDbDatabase* database, int width, int height, QByteArray* svg, QByteArray* png)
{
  if (!database || width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
    return false;
  try {
    // A scene of its own over the drawing: the view of no window is touched.
    OdStaticRxObject<CFxScene> scene(database);
    const CFxScene::Space* space = scene.SpaceOf(database->getActiveLayoutBTRId());
    if (!space)
      return false;
    QRectF world;
    if (!DrawnBox(*space, world))
      return false;
    if (svg) {
      // Written in the picture's pixels, which other programs show at width x height.
      CFxSvgPicture picture(svg, QSize(width, height), QCoreApplication::translate("CFxOleServer", "Drawing"));
      QPainter painter;
      if (!painter.begin(&picture))
        return false;
      PaintLayout(painter, scene, *space, world, database, width, height);
      if (!painter.end())
        return false;
    }
    if (png) {
      QImage image(width, height, QImage::Format_RGB32);
      if (image.isNull())
        return false;
      {
        QPainter painter(&image);
        PaintLayout(painter, scene, *space, world, database, width, height);
      }
      QBuffer buffer(png);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG"))
        return false;
    }
    return true;
  } catch (const OdError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CFxOleServer::CopyToMimeData(QMimeData* data, const OdDbDatabasePtr& database, int width, int height)
{
  QByteArray dxf;
  if (!data || !WriteDxf(database.get(), dxf))
    return false;
  QByteArray svg, png;
  const bool drawn = DrawPictures(database.get(), width, height, &svg, &png);
  data->setData(DxfType(), dxf);
  // A drawing that cannot be drawn goes without pictures rather than with empty ones, which
  // other programs paste as broken pictures.
  if (drawn) {
    data->setData(SvgType(), svg);
    data->setData(PngType(), png);
  }
  return true;
}
