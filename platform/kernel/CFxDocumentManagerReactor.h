#pragma once
// CFxDocumentManagerReactor: a listener of the document manager (documents created, about to
// be destroyed, destroyed, activated). Every notification does nothing unless overridden.
#include "CFxString.h"

class CFxDocument;

class CFxDocumentManagerReactor
{
public:
  virtual ~CFxDocumentManagerReactor() = default;
  virtual void DocumentCreateStarted(CFxDocument*) {}
  virtual void DocumentCreated(CFxDocument*) {}
  virtual void DocumentToBeDestroyed(CFxDocument*) {}
  // The document is gone: the pointer only identifies it and must not be used.
  virtual void DocumentDestroyed(CFxDocument*, const CFxString& /*fileName*/) {}
  virtual void DocumentActivated(CFxDocument*) {}
};
