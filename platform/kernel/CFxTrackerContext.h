#pragma once
// CFxTrackerContext: what a tracker is given when the trackers of a view are updated or drawn:
// the painter (null while they only follow the cursor), the view's mapping from the drawing's
// XY plane to its pixels, the view's pixel rectangle and the view's input point manager.
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"

#include <QRectF>
#include <QTransform>
#include <vector>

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
  // Whether the view is its layout's own: model space's, or a sheet's as a whole. False for the
  // view into model space through the active viewport of a sheet, which points are taken in
  // while a viewport of the sheet is worked in.
  virtual bool IsLayoutView() const { return true; }
  // Draws entities of a drawing over the view as temporary graphics, each as the view draws it
  // (its own curves, text, fills and pens, rays and construction lines to the edges of the
  // view), moved first by a transform of the drawing's space, in three dimensions; the entities
  // themselves are not changed. Ids that open no entity are skipped. Nothing without a painter.
  virtual void DrawEntities(const std::vector<OdDbObjectId>& ids, const OdGeMatrix3d& modelTransform) const
  {
    (void)ids;
    (void)modelTransform;
  }
};
