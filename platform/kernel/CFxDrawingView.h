#pragma once
// CFxDrawingView: the view in which a document shows its drawing, as commands reach it. It
// shows a part of the x-y plane of the space it draws (model space or a sheet): a centre and a
// height in drawing units, with the width following the shape of the window. Commands that
// change the view (zoom, pan) move it here; REDRAW and REGEN repaint it.
#include "OdGePoint2d.h"

#include <QSize>

// A view of a document's display as a click finds it: its viewport number (on a sheet 1 is the
// sheet's own view, above 1 a viewport onto the drawing; in model space CVPORT) and whether it
// is the sheet's own view. Number 0: no view.
struct CFxViewHit
{
  int number = 0;
  bool paperSpace = false;
  int GetViewportNumber() const { return number; }
  bool IsPaperSpaceView() const { return paperSpace; }
  explicit operator bool() const { return number != 0; }
  bool operator==(const CFxViewHit&) const = default;
};

class CFxDrawingView
{
public:
  virtual ~CFxDrawingView() = default;
  // True when the view shows model space (its view is the drawing's active viewport record).
  virtual bool ShowsModelSpace() const = 0;
  // The part of the plane shown now: its centre, width and height (world units).
  virtual void GetShownArea(OdGePoint2d& center, double& width, double& height) const = 0;
  // Shows the area with this centre and height; the width follows the window. False, and the
  // view unchanged, for a height that is not positive and finite or a centre that is not finite.
  virtual bool ShowArea(const OdGePoint2d& center, double height) = 0;
  // Paints the view again from the graphics it has (REDRAW).
  virtual void Redraw() = 0;
  // Builds the graphics of every entity again and paints the view (REGEN).
  virtual void Regenerate() = 0;
  // The box of all the view draws of its space, every kind of entity included (on a sheet what
  // is drawn on it, the paper only when nothing is); false when it draws nothing or cannot tell.
  // The view's size in pixels; empty when it cannot tell.
  virtual QSize GetPixelSize() const { return QSize(); }
  virtual bool GetDrawnExtents(OdGePoint2d& min, OdGePoint2d& max)
  {
    (void)min;
    (void)max;
    return false;
  }
};
