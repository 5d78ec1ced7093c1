#pragma once
// CFxDocumentWindow: the window that shows one document's drawing, as the document and the
// document manager's reactor see it. The main window's subsystem implements it; the main frame
// makes one for a document (CFxMainFrame::CreateDocumentWindow). The window is a widget that
// deletes itself when it closes; the document detaches it and schedules its deletion when the
// document ends.
#include "CFxString.h"

#include <Qt>

class CFxDocument;
class QWidget;

class CFxDocumentWindow
{
public:
  virtual ~CFxDocumentWindow() = default;
  // The window as a widget.
  virtual QWidget* GetWidget() = 0;
  // The document shown; null once it has gone.
  virtual CFxDocument* GetDocument() = 0;
  // The document is going: the window, deleted a moment later, never reaches it again (events
  // that arrive before its deletion find no document).
  virtual void DetachDocument() = 0;
  // The drawing view inside the window.
  virtual QWidget* GetViewWidget() = 0;
  // Places the view, the layout tabs and the scroll bars in the window.
  virtual void UpdateLayout() = 0;
  virtual void SetTabBarVisible(bool visible) = 0;
  virtual void SetScrollBarsVisible(bool visible) = 0;
  // Builds the title from the drawing's path and its read-only flag.
  virtual void UpdateWindowTitle(const CFxString& path, bool readOnly) = 0;
  // Takes the title and the layout tabs from the document's drawing.
  virtual void RefreshFromDatabase() = 0;
  // The window state to return to when a minimised window is restored.
  virtual Qt::WindowStates GetStateBeforeMinimize() const = 0;
  virtual void SetStateBeforeMinimize(Qt::WindowStates state) = 0;
};
