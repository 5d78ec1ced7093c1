#include "CFxKVTDragGenTracker.h"

#include "CFxAPI.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionSet.h"
#include "OdDbEntity.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QPainter>
#include <QPen>

namespace {

// DRAGMODE of the drawing (2, dragging shown, when it cannot be read).
int DragMode(OdDbDatabase* database)
{
  try {
    const OdSysVarInfoPtr info = odSysVarInfo(OdString(u"DRAGMODE"));
    if (info.isNull() || !info->getFunc())
      return 2;
    const OdResBufPtr value = info->getFunc()(database);
    return value.isNull() ? 2 : value->getInt16();
  } catch (const OdError&) {
    return 2;
  }
}

} // namespace

CFxKVTDragGenTracker::CFxKVTDragGenTracker(const CFxSelectionSet* set, kvt_drag_callback callback,
                                           OdDbDatabase* database)
  : m_callback(callback), m_database(database)
{
  if (!set)
    return;
  // The entities do not change while they are dragged: their outlines are taken once.
  for (const OdDbObjectId& id : set->GetIdArray()) {
    try {
      const OdDbObjectPtr object = id.openObject();
      const OdDbEntity* entity = OdDbEntity::cast(object.get()).get();
      if (!entity)
        continue;
      const CFxPickShape shape = CFxPickShapeBuilder::FromEntity(id, entity);
      m_segments.insert(m_segments.end(), shape.Segments().begin(), shape.Segments().end());
      for (const CFxPickShape::Circle& c : shape.Circles())
        m_circles.push_back(Circle{c.center, c.radius});
    } catch (const OdError&) {
      // An object that cannot be opened is not drawn.
    }
  }
}

void CFxKVTDragGenTracker::Update(const OdGePoint3d& cursor)
{
  if (m_redrawRequested && m_redraw)
    m_redraw();
  double point[3];
  double matrix[4][4];
  CFxAPI::GetPointKVT(cursor, point);
  CFxAPI::GetMatrixKVT(OdGeMatrix3d::kIdentity, matrix);
  m_lastResult = m_callback ? m_callback(point, matrix) : KVT_RESULT_ERROR;
  // Whatever the callback answered, the point and the matrix are as it left them.
  OdGePoint3d p;
  if (CFxAPI::GetPoint3D(point, p) == KVT_RESULT_OK)
    m_point = p;
  CFxAPI::GetMatrix3D(matrix, m_matrix);
}

void CFxKVTDragGenTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  if (DragMode(m_database) == 0 || (m_segments.empty() && m_circles.empty()))
    return;
  const OdGeMatrix3d& m = m_matrix;
  const QTransform drag(m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3));
  painter.save();
  painter.setTransform(drag * worldToPixel, true);
  QPen pen(Qt::white, 0);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const QLineF& s : m_segments)
    painter.drawLine(s);
  for (const Circle& c : m_circles)
    painter.drawEllipse(c.centre, c.radius, c.radius);
  painter.restore();
}
