#pragma once
// CFxDocumentManagerReactor: a listener of the document manager (documents created, about to
// be destroyed, activated). Every notification does nothing unless overridden.
class CFxDocument;

class CFxDocumentManagerReactor
{
public:
  virtual ~CFxDocumentManagerReactor() = default;
  virtual void DocumentCreated(CFxDocument*) {}
  virtual void DocumentToBeDestroyed(CFxDocument*) {}
  virtual void DocumentActivated(CFxDocument*) {}
};
