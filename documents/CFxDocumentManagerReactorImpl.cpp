#include "CFxDocumentManagerReactorImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"

#include <QWidget>

namespace {
void resetUserTimer(CFxDocument* document)
{
  if (CFxDatabase* database = document ? document->GetFxDatabase() : nullptr)
    database->ResetUserTimer();
}
} // namespace

void CFxDocumentManagerReactorImpl::DocumentCreated(CFxDocument* document)
{
  // The window stays hidden until its document is activated.
  if (QWidget* view = document ? document->GetViewWidget() : nullptr) {
    view->setEnabled(true);
    view->setCursor(Qt::BlankCursor);
    view->update();
  }
  resetUserTimer(document);
}

void CFxDocumentManagerReactorImpl::DocumentToBeDeactivated(CFxDocument* document)
{
  if (!document)
    return;
  if (QWidget* view = document->GetViewWidget())
    view->update();
  // An inactive document's window takes no input until its document is activated again.
  if (QWidget* window = document->GetDocumentWindow())
    window->setEnabled(false);
  resetUserTimer(document);
}

void CFxDocumentManagerReactorImpl::DocumentActivated(CFxDocument* document)
{
  if (!document)
    return;
  if (QWidget* window = document->GetDocumentWindow()) {
    if (window->isHidden())
      window->show();
    window->setEnabled(true);
  }
  if (!document->GetFxDatabase())
    return;
  if (QWidget* view = document->GetViewWidget()) {
    view->setEnabled(true);
    view->setFocus();
    view->setCursor(Qt::BlankCursor);
    view->update();
  }
  resetUserTimer(document);
}
