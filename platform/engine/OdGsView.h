#pragma once
// OdGsView: a graphics view, the camera through which a drawing is seen. The graphics system
// that draws views lives in the render library, which implements this interface; the engine
// keeps the class so that protocol extensions (the abstract view extension) can be attached
// to it.
//
// The camera looks from its position towards its target; the up vector gives the direction
// that points up on the screen. The field width and height are the size, in drawing units at
// the target, of what the view shows (for a parallel projection, exactly the shown rectangle).
// Eye coordinates have their origin at the target, x to the right, y up and z towards the
// viewer.
#include "OdGeBoundBlock3d.h"
#include "OdGeMatrix3d.h"
#include "OdRxObject.h"

class OdGsView : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdGsView);

  enum Projection { kParallel = 0, kPerspective = 1 };

  virtual OdGePoint3d position() const = 0;
  virtual OdGePoint3d target() const = 0;
  virtual OdGeVector3d upVector() const = 0;
  virtual double fieldWidth() const = 0;
  virtual double fieldHeight() const = 0;
  virtual bool isPerspective() const = 0;
  // Sets the whole camera. OdError(eInvalidInput) when the position equals the target, the up
  // vector is zero or parallel to the direction of view, or a field size is not above zero or
  // not finite; nothing changes then.
  virtual void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection = kParallel) = 0;
  // World to eye coordinates.
  virtual OdGeMatrix3d viewingMatrix() const = 0;
  // Extents of what the view draws, in eye coordinates; false when it draws nothing.
  virtual bool viewExtents(OdGeBoundBlock3d& extents) const = 0;
  // Scales the field by 1 / factor around the target (factor above 1 enlarges the drawing).
  virtual void zoom(double factor) = 0;
  // Moves position and target by the given amounts along the eye's x, y and z axes.
  virtual void dolly(double x, double y, double z) = 0;
  // Fits the box of world points into the view, keeping the direction of view.
  virtual void zoomExtents(const OdGePoint3d& minPt, const OdGePoint3d& maxPt) = 0;
};

typedef OdSmartPtr<OdGsView> OdGsViewPtr;
