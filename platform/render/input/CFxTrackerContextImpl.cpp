/*
 * Paints entities over a view in two ways. DrawDrawable strokes the segments and circles of one
 * entity's pick shape with the painter's current pen or a highlight pen. DrawEntities builds full
 * graphics for a list of ids and paints them with layers and options from the device, or with
 * substitutes when there is none. Both do nothing without a painter and restore its state
 * afterwards.
 */
#include "CFxTrackerContextImpl.h"

#include "CFxDisplayDeviceImpl.h"
#include "CFxGraphicsBuilder.h"
#include "CFxPickShapeBuilder.h"
#include "CFxScenePainter.h"
#include "OdDbEntity.h"
#include "OdError.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

void CFxTrackerContextImpl::DrawDrawable(const OdDbEntity* drawable, bool highlighted, const QTransform* transform) const
{
  if (!m_painter || !drawable)
    return;
  // The pixel rectangle is mapped back to drawing coordinates, the space the shape is built in.
  const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(drawable->objectId(), drawable, m_viewRect.isEmpty()
                                                                ? QRectF() : m_view.inverted().mapRect(m_viewRect));
  // Qt applies the left factor first: the caller's transform acts in drawing coordinates, then the
  // view maps to pixels.
  const QTransform toPixel = transform ? *transform * m_view : m_view;
  m_painter->save();
  if (highlighted) {
    QPen pen(QColor(255, 200, 0), 2, Qt::DashLine);
    pen.setCosmetic(true);
    m_painter->setPen(pen);
  }
  m_painter->setBrush(Qt::NoBrush);
  for (const QLineF& segment : shape.Segments())
    m_painter->drawLine(toPixel.map(segment));
  for (const CFxPickShape::Circle& circle : shape.Circles()) {
    const QPointF c = toPixel.map(circle.center);
    // Measuring a mapped rim point keeps the radius right in a turned view: radius 5 at scale 2
    // under a quarter turn gives an offset of length 10 along y, and hypot still yields 10.
    const QPointF r = toPixel.map(circle.center + QPointF(circle.radius, 0.0)) - c;
    const double radius = std::hypot(r.x(), r.y());
    m_painter->drawEllipse(c, radius, radius);
  }
  m_painter->restore();
}

void CFxTrackerContextImpl::DrawEntities(const std::vector<OdDbObjectId>& ids, const OdGeMatrix3d& modelTransform) const
{
  if (!m_painter || ids.empty())
    return;
  // Without a device the first id decides the drawing; ids of any other drawing are skipped below.
  OdDbDatabase* db = m_device ? m_device->GetDatabase() : ids.front().database();
  if (!db)
    return;
  // The view's own pens and options; without its device, the drawing's layers and the options a
  // view starts with.
  CFxLayerTable ownLayers;
  const CFxLayerTable* layers = m_device && m_device->GetScene() ? &m_device->GetScene()->Layers() : nullptr;
  if (!layers) {
    ownLayers.Rebuild(db);
    layers = &ownLayers;
  }
  const CFxScenePainter::Options options = m_device ? m_device->PaintOptions() : CFxScenePainter::Options();
  const QRectF area = m_viewRect.isEmpty() && m_painter->device()
                        ? QRectF(0, 0, m_painter->device()->width(), m_painter->device()->height())
                        : m_viewRect;
  // Without display lists: every block reference is walked through its own entities, under the
  // transform as the rest.
  CFxGraphicsBuilder builder(*layers, db);
  m_painter->save();
  // An existing clip is only narrowed, so nothing spills outside what the caller allowed.
  m_painter->setClipRect(area, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  // Through a viewport of a sheet, model space shows within that viewport alone.
  if (!m_layoutView && m_device) {
    const QPolygonF outline = m_device->ActiveViewportOutline();
    if (!outline.isEmpty()) {
      QPainterPath path;
      path.addPolygon(outline);
      path.closeSubpath();
      m_painter->setClipPath(path, Qt::IntersectClip);
    }
  }
  if (m_device && m_device->Antialiased())
    m_painter->setRenderHint(QPainter::Antialiasing, true);
  CFxScenePainter painter(*m_painter, *layers, options);
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || id.isErased() || id.database() != db)
      continue;
    // Caught per entity, so one failure does not stop the rest.
    try {
      const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (!entity.isNull())
        painter.PaintGraphics(builder.Graphics(entity.get(), modelTransform), m_view, area);
    } catch (const OdError&) {
      // An entity that cannot be opened is not drawn.
    }
  }
  // Must come before restore(), while the clip and render hints set above still apply.
  painter.Flush();
  m_painter->restore();
}
