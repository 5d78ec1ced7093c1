#include "RedrawCommand.h"

#include <QCoreApplication>

#include "ActiveView.h"
#include "CFxDrawingView.h"

void RedrawCommand::run(OdEdCommandContext* context)
{
  database(context);   // fails the command without a drawing
  CFxDrawingView* view = ActiveView::windowView(context);
  if (!view) {
    // Without a window there is nothing to paint; the drawing is as it was.
    message(context, QCoreApplication::translate("RedrawCommand", "The drawing is shown in no window."));
    return;
  }
  if (m_regenerate) {
    message(context, QCoreApplication::translate("RedrawCommand", "Regenerating model."));
    view->Regenerate();
  } else
    view->Redraw();
}
