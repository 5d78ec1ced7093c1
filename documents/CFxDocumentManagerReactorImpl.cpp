/*
 * Turns document manager notifications into changes of windows, views, drawing timers and module
 * events. The window handlers look up the main frame and its window manager again on each call,
 * and the class itself keeps only the optional manager pointer. A window is added on creation,
 * enabled and focused on activation, disabled on deactivation, and removed on destruction or
 * cancellation. Activation therefore has to undo what deactivation did to the same container.
 */
#include "CFxDocumentManagerReactorImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxModuleEvents.h"
#include "CFxSystemServices.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QWidget>

namespace {
// Null as soon as one link of the chain is missing, so callers test the result before using it.
CFxDocumentWindowManager* windowManager()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetDocumentWindowManager() : nullptr;
}

// The container of a document's window: its sub-window or floating frame.
QWidget* containerOf(CFxDocumentWindow* window)
{
  QWidget* widget = window ? window->GetWidget() : nullptr;
  return widget ? widget->parentWidget() : nullptr;
}

void resetUserTimer(CFxDocument* document)
{
  if (CFxDatabase* database = document ? document->GetFxDatabase() : nullptr)
    database->ResetUserTimer();
}

// The event data lives on the stack, so a listener must not keep its address after the call. A
// null document still fires the event, with a null drawing.
void fireDatabaseEvent(int event, CFxDocument* document)
{
  CFxModuleEvents::CFxEventData data;
  data.database = document ? document->GetFxDatabase() : nullptr;
  CFxModuleEvents::Fire_Event(event, nullptr, &data);
}

// Module events of a document's drawing.
constexpr int kDatabaseAttached = 3;
constexpr int kDatabaseDetached = 4;

// QWidget::update only queues a paint, so the view is redrawn later from the event loop, after the
// calling handler has finished its own changes.
void repaint(CFxDocument* document)
{
  if (QWidget* view = document ? document->GetViewWidget() : nullptr)
    view->update();
}
} // namespace

CFxDocumentManager* CFxDocumentManagerReactorImpl::Manager() const
{
  // A manager set explicitly takes precedence over the one from the service object.
  if (m_manager)
    return m_manager;
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

void CFxDocumentManagerReactorImpl::DocumentCreated(CFxDocument* document)
{
  CFxDocumentWindow* window = document ? document->GetFxDocumentWindow() : nullptr;
  CFxDocumentWindowManager* manager = windowManager();
  if (window && manager) {
    if (QWidget* container = manager->AddDocumentWindow(window)) {
      container->setWindowIcon(QApplication::windowIcon());
      window->UpdateLayout();
    }
  }
  // The view is prepared even when no window could be placed, because this step does not depend on
  // the main window.
  if (QWidget* view = document ? document->GetViewWidget() : nullptr) {
    view->setEnabled(true);
    // The view draws its own cursor.
    view->setCursor(Qt::BlankCursor);
  }
  resetUserTimer(document);
  repaint(document);
}

void CFxDocumentManagerReactorImpl::DocumentActivated(CFxDocument* document)
{
  CFxDocumentWindow* window = document ? document->GetFxDocumentWindow() : nullptr;
  if (!window)
    return;
  QWidget* container = containerOf(window);
  if (CFxDocumentWindowManager* manager = windowManager()) {
    // The activation made here must not come back as the user's.
    const QSignalBlocker blocker(manager->GetObject());
    // Only a hidden container is shown here; one already visible keeps its size and state.
    if (container && container->isHidden()) {
      if (manager->IsTopLevelMode()) {
        container->show();
      } else {
        CFxDocumentManager* documents = Manager();
        QWidget* active = manager->GetActiveFrame();
        // The active frame is read before the switch below, so the new window follows the state of
        // the one in front until now. With three documents and a normal-sized active frame it
        // opens normal; with a count of 1 it opens maximised.
        const bool maximise = !documents || documents->GetDocumentCount() <= 1 || !active || active->isMaximized();
        if (maximise)
          container->showMaximized();
        else
          container->showNormal();
      }
    }
    manager->ActivateDocumentWindow(window);
  }
  // This must come before setFocus below, since Qt gives no focus to a child of a disabled widget.
  if (container)
    container->setEnabled(true);
  // A document without a drawing still gets its window shown and enabled, but no title refresh,
  // focus or timer restart.
  if (!document->GetFxDatabase())
    return;
  // The window titles (the main one names the active drawing) follow the drawing's file.
  window->RefreshFromDatabase();
  if (QWidget* view = document->GetViewWidget()) {
    view->setEnabled(true);
    view->setFocus();
    view->setCursor(Qt::BlankCursor);
  }
  resetUserTimer(document);
  repaint(document);
}

void CFxDocumentManagerReactorImpl::DocumentToBeDeactivated(CFxDocument* document)
{
  if (!document)
    return;
  repaint(document);
  // An inactive document's window takes no input until its document is activated again (a
  // click on it becomes an activation command).
  if (QWidget* container = containerOf(document->GetFxDocumentWindow()))
    container->setEnabled(false);
  resetUserTimer(document);
}

void CFxDocumentManagerReactorImpl::RemoveWindow(CFxDocument* document)
{
  // The window is obtained from the document, so the document must still be alive when this is
  // called.
  CFxDocumentWindow* window = document ? document->GetFxDocumentWindow() : nullptr;
  CFxDocumentWindowManager* manager = windowManager();
  if (window && manager)
    manager->RemoveDocumentWindow(window);
}

// A missing manager counts as having no documents, so the title is cleared then too.
void CFxDocumentManagerReactorImpl::DocumentDestroyed(CFxDocument* document, const CFxString&)
{
  RemoveWindow(document);
  // With the last drawing closed, the main window names none.
  CFxDocumentManager* documents = Manager();
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
    if (!documents || documents->GetDocumentCount() == 0)
      frame->SetTitle(CFxString());
}

void CFxDocumentManagerReactorImpl::DocumentCreateCanceled(CFxDocument* document)
{
  // Unlike in DocumentDestroyed, the main window's title is left as it is.
  RemoveWindow(document);
}

void CFxDocumentManagerReactorImpl::DatabaseAttached(CFxDocument* document)
{
  fireDatabaseEvent(kDatabaseAttached, document);
}

void CFxDocumentManagerReactorImpl::DatabaseDetached(CFxDocument* document)
{
  fireDatabaseEvent(kDatabaseDetached, document);
}
