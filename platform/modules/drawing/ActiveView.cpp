/*
 * Reads, changes and fits the view of a drawing, held as a centre, a width and a height. The area
 * shown in the window comes first if its numbers are usable; the database's active viewport record
 * is the fallback. Changes go through show, which moves the window, updates the record for model
 * space and hands the old view to the history that showPrevious draws on. Record writes and
 * extents updates run with undo recording off.
 */
#include "ActiveView.h"

#include <QCoreApplication>
#include <cmath>

#include "CFxDocument.h"
#include "CFxDrawingView.h"
#include "CFxViewHistory.h"
#include "CommandDocument.h"
#include "OdDbDatabase.h"
#include "OdEdCommandContext.h"
#include "OdRxObjectImpl.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"

namespace {
OdDbViewportTableRecordPtr activeRecord(OdDbDatabase* db, OdDb::OpenMode mode)
{
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(db->getActiveViewportId().openObject(mode));
  if (record.isNull())
    throw OdError(eKeyNotFound);
  return record;
}

// Runs a change of the drawing without undo records.
template <class F>
void withoutUndo(OdDbDatabase* db, F change)
{
  // The earlier setting is put back, rather than recording simply being switched on, so a caller
  // that had already disabled it keeps it disabled, even when the change throws.
  const bool wasDisabled = db->isUndoRecordingDisabled();
  db->disableUndoRecording(true);
  try {
    change();
  } catch (...) {
    db->disableUndoRecording(wasDisabled);
    throw;
  }
  db->disableUndoRecording(wasDisabled);
}

bool usable(double v)
{
  return std::isfinite(v) && v > 0;
}
} // namespace

ActiveView::View ActiveView::current(OdDbDatabase* db)
{
  OdDbViewportTableRecordPtr record = activeRecord(db, OdDb::kForRead);
  View view;
  view.center = record->centerPoint();
  view.height = record->height();
  view.width = record->width();
  // A zero, negative or non-finite height becomes 10 and a bad width takes the height, so fitting
  // can divide by the height: 0 by 0 gives 10 by 10.
  if (!usable(view.height))
    view.height = 10;
  if (!usable(view.width))
    view.width = view.height;
  return view;
}

CFxDrawingView* ActiveView::windowView(OdEdCommandContext* context)
{
  CFxDocument* document = CommandDocument::of(context);
  return document ? document->GetDrawingView() : nullptr;
}

ActiveView::View ActiveView::current(OdEdCommandContext* context)
{
  if (CFxDrawingView* shown = windowView(context)) {
    View view;
    shown->GetShownArea(view.center, view.width, view.height);
    if (usable(view.height) && usable(view.width) && std::isfinite(view.center.x) && std::isfinite(view.center.y))
      return view;
  }
  OdDbDatabase* db = dynamic_cast<OdDbDatabase*>(context->baseDatabase());
  if (!db)
    throw OdError(eNoDatabase);
  return current(db);
}

void ActiveView::show(OdEdCommandContext* context, const View& view)
{
  // A view whose size or centre is beyond what a number holds (a drawing reaching 1e308)
  // cannot be shown; the view stays as it was.
  const OdString tooLarge(QCoreApplication::translate("ActiveView", "That view is too large to show."));
  if (!usable(view.height) || !usable(view.width) || !std::isfinite(view.center.x) || !std::isfinite(view.center.y))
    throw OdError(eInvalidInput, tooLarge);
  OdDbDatabase* db = dynamic_cast<OdDbDatabase*>(context->baseDatabase());
  if (!db)
    throw OdError(eNoDatabase);
  // Read before the window moves, as afterwards this would return the new view; it enters the
  // history only once the steps below have succeeded.
  const View old = current(context);
  CFxDrawingView* shown = windowView(context);
  if (shown && !shown->ShowArea(view.center, view.height))
    throw OdError(eInvalidInput, tooLarge);
  // The record keeps the view of model space: a sheet's view is the window's alone.
  if (!shown || shown->ShowsModelSpace())
    withoutUndo(db, [&] {
      OdDbViewportTableRecordPtr record = activeRecord(db, OdDb::kForWrite);
      record->setCenterPoint(view.center);
      record->setHeight(view.height);
      record->setWidth(view.width);
    });
  CFxViewHistory::Of(context, true)->Remember(old);
}

void ActiveView::updateExtents(OdDbDatabase* db)
{
  withoutUndo(db, [db] { db->updateExt(); });
}

ActiveView::View ActiveView::fitting(OdEdCommandContext* context, const OdGePoint2d& min, const OdGePoint2d& max,
                                     double marginPercent)
{
  const View now = current(context);
  const double aspect = now.width / now.height;
  double w = std::abs(max.x - min.x), h = std::abs(max.y - min.y);
  const double size = std::max(w, h);
  if (size <= 0 || !std::isfinite(size)) {
    // A point: keep the current size around it.
    w = now.width;
    h = now.height;
  } else {
    w *= 1 + marginPercent / 100.0;
    h *= 1 + marginPercent / 100.0;
    // Keeps a flat box from having no height or width: 100 by 0 gets a height of 0.0001.
    if (w < size * 1e-6)
      w = size * 1e-6;
    if (h < size * 1e-6)
      h = size * 1e-6;
  }
  View view;
  view.center = OdGePoint2d((min.x + max.x) / 2, (min.y + max.y) / 2);
  // Takes the larger of the box's height and the height at which its width fits, keeping the
  // current aspect: at aspect 2, 110 by 88 gives height 88 and width 176.
  view.height = std::max(h, w / aspect);
  view.width = view.height * aspect;
  return view;
}

bool ActiveView::showPrevious(OdEdCommandContext* context)
{
  CFxViewHistory* previous = CFxViewHistory::Of(context, false);
  View view;
  if (!previous || !previous->TakeNewest(view))
    return false;
  // show remembers the view being left, so the drop has to come after it; if show throws, the drop
  // is skipped.
  show(context, view);
  // Going back is no new view to go back to.
  previous->DropNewest();
  return true;
}
