#pragma once
// CFxDocumentManagerReactor: a listener of the document manager. The manager calls these in
// the order of its work (see CFxDocumentManager); every notification does nothing unless
// overridden.
#include "CFxString.h"

class CFxDocument;

class CFxDocumentManagerReactor
{
public:
  virtual ~CFxDocumentManagerReactor() = default;
  // A new or opened document was made and is not yet listed or loaded.
  virtual void DocumentCreateStarted(CFxDocument*) {}
  // The document has its drawing (after a successful new or open).
  virtual void DocumentCreated(CFxDocument*) {}
  virtual void DocumentToBeDestroyed(CFxDocument*) {}
  // The document left the list; fileName is the drawing's file it had (empty without one).
  virtual void DocumentDestroyed(CFxDocument*, const CFxString& fileName) {}
  virtual void DatabaseAttached(CFxDocument*) {}
  virtual void DatabaseDetached(CFxDocument*) {}
  virtual void DocumentToBeActivated(CFxDocument*) {}
  virtual void DocumentToBeDeactivated(CFxDocument*) {}
  virtual void DocumentActivated(CFxDocument*) {}
  // A new or open failed: the half-made document is withdrawn right after this.
  virtual void DocumentCreateCanceled(CFxDocument*) {}
  virtual void DocumentBecameCurrent(CFxDocument*) {}
  virtual void DocumentActivationModified(bool) {}
  // A drawing file is about to be read (the document is null here).
  virtual void DocumentPreOpen(CFxDocument*, const CFxString& fileName, int codePage, int flags) {}
};
