#pragma once
// CFxTracker: something drawn over a view while a prompt waits (a rubber line, a frame, a
// cursor), following the cursor. Trackers draw over the view's cached picture; moving the
// mouse never redraws the drawing itself.
#include <QString>
#include "OdGePoint3d.h"

class CFxHitTestInfo;
class CFxInputPointManager;
class CFxTrackerContext;
class QKeyEvent;
class QPainter;
class QTransform;

class CFxTracker
{
public:
  virtual ~CFxTracker() = default;
  // The tracker's class name ("CFxFrameTracker"); prompts look trackers up by it.
  virtual QString Name() const = 0;
  // The cursor moved in a view (the context; the manager's hit-test information beside it).
  // By default the tracker follows the manager's cursor point.
  virtual void Update(CFxTrackerContext* context, CFxHitTestInfo* event);
  // The view's trackers are drawn. By default the tracker draws itself with the context's
  // painter and mapping.
  virtual void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const;
  // Geometry is dragged over the view (the event's drop queries tell what and from where):
  // the tracker draws what a drop would make. By default nothing.
  virtual void DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const
  {
    (void)context;
    (void)event;
  }
  // Between entities of a regeneration of the manager's view: true stops it. By default false.
  virtual bool CheckRegenAbort(const CFxInputPointManager* manager) const
  {
    (void)manager;
    return false;
  }
  // Whether the tracker is offered the event (a key) before the trackers that are not eager.
  virtual bool IsEager(const CFxHitTestInfo* event) const
  {
    (void)event;
    return false;
  }
  // The pickfirst set of the tracker's document changed.
  virtual void OnMainSelectionSetChanged(const CFxHitTestInfo* event) { (void)event; }
  // The cursor is now at this drawing point.
  virtual void Update(const OdGePoint3d& cursor) { (void)cursor; }
  // Draws the tracker; worldToPixel maps the drawing's XY plane to the view's pixels.
  virtual void Draw(QPainter& painter, const QTransform& worldToPixel) const
  {
    (void)painter;
    (void)worldToPixel;
  }
  // A key was pressed while the tracker is shown; true when the tracker took it, and the key
  // then goes nowhere else (not to the command line). Trackers take no keys unless they say so.
  virtual bool DoAction(const QKeyEvent& key)
  {
    (void)key;
    return false;
  }
};
