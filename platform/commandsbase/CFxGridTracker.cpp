/*
 * Compares the grid spacing with the current zoom of a document's view, answering false whenever
 * the zoom cannot be worked out.
 */
#include "CFxGridTracker.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDraftingAids.h"
#include "CFxDrawingView.h"

#include <QWidget>

bool CFxGridTracker::IsGridTooDense(CFxDocument* document)
{
  CFxDrawingView* view = document ? document->GetDrawingView() : nullptr;
  QWidget* widget = document ? document->GetViewWidget() : nullptr;
  if (!view || !widget || widget->height() <= 0)
    return false;
  OdGePoint2d center;
  double width = 0, height = 0;
  view->GetShownArea(center, width, height);
  if (!(height > 0))
    return false;
  const CFxDraftingAids::Settings settings = CFxDraftingAids::Read(document->GetFxDatabase());
  // The second argument is pixels per drawing unit: 600 pixels showing 300 units give 2.
  return CFxDraftingAids::IsTooDense(settings.gridLattice, widget->height() / height);
}
