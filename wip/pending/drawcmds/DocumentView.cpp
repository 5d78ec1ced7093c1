/*
 * Walks from a command context to its document, view widget, canvas, device and active view,
 * giving null as soon as a link is absent.
 */
#include "DocumentView.h"

#include <QWidget>

#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxViewCanvas.h"
#include "CFxViewWidget.h"
#include "CommandDocument.h"

CFxViewCanvas* DocumentView::canvasOf(OdEdCommandContext* context)
{
  CFxDocument* document = CommandDocument::of(context);
  QWidget* widget = document ? document->GetViewWidget() : nullptr;
  // The cast gives null both for no widget and for a widget of another kind.
  CFxViewWidget* view = dynamic_cast<CFxViewWidget*>(widget);
  return view ? &view->Canvas() : nullptr;
}

CFxView* DocumentView::cameraOf(OdEdCommandContext* context)
{
  CFxViewCanvas* canvas = canvasOf(context);
  CFxDisplayDeviceImpl* device = canvas ? canvas->Device() : nullptr;
  return device ? device->GetActiveView() : nullptr;
}

bool DocumentView::redraw(OdEdCommandContext* context, bool regenerate)
{
  CFxViewCanvas* canvas = canvasOf(context);
  if (!canvas)
    return false;
  if (regenerate)
    if (CFxDisplayDeviceImpl* device = canvas->Device()) {
      // Set before the repaint below, which then finds the request. Without a device the canvas is
      // still repainted and the result is true.
      device->SetRegeneration(true);
      device->Invalidate();
    }
  canvas->Invalidate();
  canvas->RepaintNow();
  return true;
}
