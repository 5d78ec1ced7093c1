#include "CFxLayoutPicture.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "OdDbDatabase.h"
#include "OdStaticRxObject.h"

namespace {

// The box of what the space draws, unbounded entities left out; false when it draws nothing
// else. A point or a line along an axis counts with its size of nothing across.
bool layoutPictureBox(const CFxScene::Space& space, QRectF& box)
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

} // namespace

CFxLayoutPicture::CFxLayoutPicture(OdDbDatabase* database, const OdDbObjectId& block)
  : m_database(database), m_block(block.isNull() && database ? database->getActiveLayoutBTRId() : block)
{
  if (!m_database)
    return;
  m_scene = std::make_unique<OdStaticRxObject<CFxScene>>(m_database);
  if (const CFxScene::Space* space = m_scene->SpaceOf(m_block))
    m_drawn = layoutPictureBox(*space, m_world);
}

CFxLayoutPicture::~CFxLayoutPicture() = default;

void CFxLayoutPicture::Paint(QPainter& painter, const QRectF& area, const Options& given) const
{
  painter.fillRect(area, Qt::white);
  const bool viewed = !given.field.isNull();
  if (!m_drawn && !viewed)
    return;
  const CFxScene::Space* space = m_scene ? m_scene->SpaceOf(m_block) : nullptr;
  if (!space)
    return;
  // A line along an axis gets an area of its length across; a point one unit.
  QRectF field = viewed ? given.field.normalized() : m_world;
  double side = std::max(field.width(), field.height());
  if (!(side > 0) || !std::isfinite(side))
    side = 1.0;
  if (!(field.width() > 0))
    field.adjust(-side / 2, 0, side / 2, 0);
  if (!(field.height() > 0))
    field.adjust(0, -side / 2, 0, side / 2);
  const double margin = viewed ? 1.0 : 1.02;
  const double scale = std::min(area.width() / field.width(), area.height() / field.height()) / margin;
  QTransform toDevice;
  toDevice.translate(area.center().x(), area.center().y());
  toDevice.scale(scale, -scale);   // y grows upwards in the drawing
  toDevice.translate(-field.center().x(), -field.center().y());
  CFxScenePainter::Options options;
  options.background = Qt::white;   // colour 7 shows black on it
  options.viewHeight = given.viewHeight > 0 ? given.viewHeight : area.height();
  options.textAsText = given.textAsText;
  // A picture of the layout is what goes on paper: underlays' frames only with PDFFRAME 1.
  options.underlayFrames = m_database->getPDFFRAME() == 1;
  painter.save();
  {
    CFxScenePainter scenePainter(painter, m_scene->Layers(), options);
    scenePainter.PaintSpace(*space, toDevice, area);
    const OdDbObjectId modelId = m_database->getModelSpaceId();
    if (m_block != modelId)
      if (const CFxScene::Space* model = m_scene->SpaceOf(modelId))
        scenePainter.PaintViewports(*space, *model, toDevice, area.toAlignedRect());
    scenePainter.Flush();
  }
  painter.restore();
}
