#pragma once
// ActiveView: the view of the drawing that the view commands change: the centre and the height
// and width of the drawing area shown. When the command's document shows the drawing in a
// window, that is the window's view (moved by the wheel and the middle button too); the view
// of model space is also kept in the drawing's active viewport record ("*Active"), saved with
// the drawing. Without a window the record alone is the view. The views replaced are
// remembered, newest last, for ZOOM Previous (CFxViewHistory: per document, shared with the
// automation's zooms).
#include "CFxViewHistory.h"
#include "OdGePoint2d.h"

class CFxDrawingView;
class OdDbDatabase;
class OdEdCommandContext;

class ActiveView
{
public:
  using View = CFxViewHistory::View;

  // The view of the active viewport record; OdError(eKeyNotFound) when the drawing has none.
  static View current(OdDbDatabase* db);
  // The view shown in the context's window, else that of the record.
  static View current(OdEdCommandContext* context);
  // The window's view of the context's document; null when it shows the drawing in none.
  static CFxDrawingView* windowView(OdEdCommandContext* context);
  // Shows the view in the context's drawing and remembers the old one; OdError(eInvalidInput)
  // for a view without a positive, finite size. A view change makes no undo record: views are
  // gone back to with ZOOM Previous, and a view change inside another command's prompt must
  // not cut that command's undo step in two.
  static void show(OdEdCommandContext* context, const View& view);
  // Works out EXTMIN and EXTMAX afresh (without undo records either).
  static void updateExtents(OdDbDatabase* db);
  // A view of the same shape as the current one that holds the rectangle with a margin of
  // marginPercent around it (a point or line is given a small area).
  static View fitting(OdEdCommandContext* context, const OdGePoint2d& min, const OdGePoint2d& max,
                      double marginPercent);
  // Shows the newest remembered view again; false when none is left.
  static bool showPrevious(OdEdCommandContext* context);
};
