#pragma once
// CFxTrackerContext: what a tracker is given when the trackers of a view are updated or drawn:
// the painter (null while they only follow the cursor), the view's mapping from the drawing's
// XY plane to its pixels, the view's pixel rectangle and the view's input point manager.
#include <QRectF>
#include <QTransform>

class CFxInputPointManager;
class OdDbEntity;
class QPainter;

class CFxTrackerContext
{
public:
  virtual ~CFxTrackerContext() = default;
  // The painter of the view's overlay; null when nothing is being drawn.
  virtual QPainter* GetPainter() const = 0;
  // The view's mapping from the drawing's XY plane to its pixels.
  virtual QTransform GetView() const = 0;
  // The pixels the view shows (empty when unknown).
  virtual QRectF GetViewRect() const = 0;
  // The input point manager of the view's document.
  virtual CFxInputPointManager* GetInputPointManager() const = 0;
  // Draws the outline of an entity (one of a drawing, or a copy of none) with the painter,
  // moved by the transform in the drawing's XY plane first when one is given; highlighted, in
  // the dashed highlight pen, else in the painter's pen. Nothing without a painter.
  virtual void DrawDrawable(const OdDbEntity* drawable, bool highlighted, const QTransform* transform) const
  {
    (void)drawable;
    (void)highlighted;
    (void)transform;
  }
};
