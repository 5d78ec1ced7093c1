#pragma once
// CFxKVTDragGenTracker: the tracker of an add-on's drag of a selection set. On every cursor
// move the add-on's callback receives the cursor point and an identity matrix, may change
// both, and the set's entities are drawn over the view transformed by the matrix it left (in
// the drawing's XY plane, as outlines); with DRAGMODE 0 the callback still runs but nothing
// is drawn. It lives on the stack of the drag operation for one point prompt.
#include "CFxTracker.h"
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint3d.h"

#include <kvt.h>

#include <QLineF>
#include <QPointF>
#include <functional>
#include <vector>

class CFxSelectionSet;
class OdDbDatabase;

class CFxKVTDragGenTracker : public CFxTracker
{
public:
  // The set's entities are taken as they are now (not owned; the set must outlive the
  // tracker's first draw only through its ids). database: the drawing whose DRAGMODE counts.
  CFxKVTDragGenTracker(const CFxSelectionSet* set, kvt_drag_callback callback, OdDbDatabase* database);

  QString Name() const override { return QStringLiteral("CFxKVTDragGenTracker"); }
  // The cursor moved: the callback runs with the cursor point and the identity.
  void Update(const OdGePoint3d& cursor) override;
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

  // From now on every cursor move first runs redraw, which draws the view again (what the
  // callback drew over it at the last move, temporary vectors say, goes), then the callback.
  void RequestRedraw(std::function<void()> redraw = {})
  {
    m_redrawRequested = true;
    m_redraw = std::move(redraw);
  }
  bool IsRedrawRequested() const { return m_redrawRequested; }
  // The callback's last answer; 5000 until it has run.
  int GetLastResult() const { return m_lastResult; }
  // The point and the matrix as the callback left them.
  const OdGePoint3d& GetPoint() const { return m_point; }
  const OdGeMatrix3d& GetMatrix() const { return m_matrix; }

private:
  // The outline of the set's entities in world XY: segments and circles.
  struct Circle
  {
    QPointF centre;
    double radius = 0.0;
  };
  kvt_drag_callback m_callback;
  OdDbDatabase* m_database;
  std::vector<QLineF> m_segments;
  std::vector<Circle> m_circles;
  bool m_redrawRequested = false;
  std::function<void()> m_redraw;
  int m_lastResult = KVT_RESULT_NONE;
  OdGePoint3d m_point;
  OdGeMatrix3d m_matrix;
};
