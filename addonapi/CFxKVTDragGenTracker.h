#pragma once
// CFxKVTDragGenTracker: the tracker of an add-on's drag of a selection set. On every cursor
// move the add-on's callback receives the cursor point and an identity matrix, may change
// both, and the set's entities are drawn over the view as the view draws them, moved by the
// matrix it left (in three dimensions: heights the matrix turns into x or y count); with
// DRAGMODE 0 the callback still runs but nothing is drawn. The entities are only drawn, never
// changed. It lives on the stack of the drag operation for one point prompt.
#include "CFxTracker.h"
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint3d.h"

#include <kvt.h>

#include <functional>
#include <vector>

class CFxDocument;
class CFxSelectionSet;

class CFxKVTDragGenTracker : public CFxTracker
{
public:
  // The set's entities are those it holds now (not owned). document: the drawing's document,
  // whose DRAGMODE counts and whose layout decides the view drawn in, unless the event names
  // another.
  CFxKVTDragGenTracker(const CFxSelectionSet* set, kvt_drag_callback callback, CFxDocument* document);

  QString Name() const override { return QStringLiteral("CFxKVTDragGenTracker"); }
  // The cursor moved: the callback runs with the cursor point and the identity.
  void Update(const OdGePoint3d& cursor) override;
  // The trackers of a view are drawn: the set, moved by the matrix, as temporary graphics of the
  // context, when DRAGMODE is not 0 and the view is the one points are taken in (the current
  // layout's own view while its overall viewport is active, else the view through its active
  // viewport). This library draws its trackers through this call at each painting of the view;
  // its DrawDDTracker is for geometry dropped on the view, which this tracker does not draw.
  void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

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
  std::vector<OdDbObjectId> m_ids;
  kvt_drag_callback m_callback;
  CFxDocument* m_document;
  bool m_redrawRequested = false;
  std::function<void()> m_redraw;
  int m_lastResult = KVT_RESULT_NONE;
  OdGePoint3d m_point;
  OdGeMatrix3d m_matrix;
};
