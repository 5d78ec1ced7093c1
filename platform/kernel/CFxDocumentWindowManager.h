#pragma once
// CFxDocumentWindowManager: where document windows live, as the document manager's reactor
// sees it: sub-windows of the main window's workspace area, or floating frames of their own in
// the top-level mode. The main window's subsystem implements it; the main frame hands it out.
class CFxDocumentWindow;
class QObject;
class QWidget;

class CFxDocumentWindowManager
{
public:
  virtual ~CFxDocumentWindowManager() = default;
  // True when documents live in floating frames instead of the workspace area.
  virtual bool IsTopLevelMode() const = 0;
  // Puts the window into a new container (sub-window or frame), sized and cascaded, and
  // returns the container, not yet shown.
  virtual QWidget* AddDocumentWindow(CFxDocumentWindow* window) = 0;
  // Takes the window out of its container; the container goes.
  virtual void RemoveDocumentWindow(CFxDocumentWindow* window) = 0;
  // Brings the window's container to the front as the active one.
  virtual void ActivateDocumentWindow(CFxDocumentWindow* window) = 0;
  // The active container: the active frame, or the area's active sub-window.
  virtual QWidget* GetActiveFrame() = 0;
  // Starts the cascade of new containers at the top left again.
  virtual void ResetCascade() = 0;
  // Activates the next (or previous) document after the active one in the document manager's
  // order, wrapping around, through the activation command, as Ctrl+Tab does; nothing while the
  // active document runs a command. False when nothing was sent.
  virtual bool ActivateNextDocument(bool /*forward*/) { return false; }
  // The manager as a Qt object, whose signals a caller may block while it activates windows.
  virtual QObject* GetObject() = 0;
  // The size and place of the last document window, kept between runs in the current profile's
  // settings (group "window"): read once the main window exists, written before it goes.
  virtual void RestoreGeometry() = 0;
  virtual void SaveGeometry() = 0;
  // The same two, by the names the start-up and shutdown sequences use.
  void LoadLastDocumentSize() { RestoreGeometry(); }
  void SaveLastDocumentSize() { SaveGeometry(); }
};
