#pragma once
// CFxDocumentManagerReactorImpl: the program's own listener of the document manager, attached
// from start-up to shutdown. It ties the documents' windows to the life of their documents: a
// new document's window is placed by the main window's document-window manager (hidden until
// the document is activated); the active document's window is shown, brought to the front and
// takes input; a document that stops being active has its window disabled; a closed or
// withdrawn document's window is taken out. It restarts a drawing's user timer on every
// switch. Steps that need the main window are skipped while there is none. A drawing attached to
// or detached from its document is announced as the kernel's module event 3 or 4 (no module,
// CFxModuleEvents::CFxEventData with the drawing and -1).
#include "CFxDocumentManagerReactor.h"

class CFxDocumentManager;

class CFxDocumentManagerReactorImpl : public CFxDocumentManagerReactor
{
public:
  // The manager whose documents are counted when a window is shown (null: the service
  // object's).
  void SetDocumentManager(CFxDocumentManager* manager) { m_manager = manager; }

  void DocumentCreated(CFxDocument* document) override;
  void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
  void DocumentToBeDeactivated(CFxDocument* document) override;
  void DocumentActivated(CFxDocument* document) override;
  void DocumentCreateCanceled(CFxDocument* document) override;
  void DatabaseAttached(CFxDocument* document) override;
  void DatabaseDetached(CFxDocument* document) override;

private:
  CFxDocumentManager* Manager() const;
  void RemoveWindow(CFxDocument* document);

  CFxDocumentManager* m_manager = nullptr;
};
