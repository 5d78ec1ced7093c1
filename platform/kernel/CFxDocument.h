#pragma once
// CFxDocument: one open drawing document as the rest of the system sees it. The document
// subsystem implements it. Only what the service object needs is declared here: the
// drawing, the input point manager (for the suppression of command output), the document's
// window (parent of message boxes) and its view widget (whose cursor a message box keeps).
class CFxDatabase;
class CFxInputPointManager;
class QWidget;

class CFxLISPKernel;

class CFxDocument
{
public:
  virtual ~CFxDocument() = default;
  // The document's drawing, or null.
  virtual CFxDatabase* GetFxDatabase() = 0;
  // The document's input point manager, or null.
  virtual CFxInputPointManager* GetInputPointManager() = 0;
  // The document's window, or null.
  virtual QWidget* GetDocumentWindow() = 0;
  // The widget that shows the drawing, or null.
  virtual QWidget* GetViewWidget() = 0;
  // The document's LISP kernel, or null when it has none.
  virtual CFxLISPKernel* GetLISPKernel() { return nullptr; }
};
