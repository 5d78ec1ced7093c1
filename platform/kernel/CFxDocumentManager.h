#pragma once
// CFxDocumentManager: the open documents. The document subsystem implements it; the service
// object hands it out (GetDocumentManager).
//
// Operations after GetActiveDocument answer "nothing" unless the implementation overrides them,
// so that stand-in managers of tests need only what they use.
class CFxDocument;
class CFxDocumentManagerReactor;

class CFxDocumentManager
{
public:
  virtual ~CFxDocumentManager() = default;
  // The manager's current document, null when none.
  virtual CFxDocument* GetActiveDocument() = 0;
  // Closes the document without asking to save it.
  virtual void CloseDocument(CFxDocument* document) {}

  virtual unsigned short GetDocumentCount() const { return 0; }
  // The document at the index of the list; null when the index is not below the count.
  virtual CFxDocument* GetDocument(unsigned short index) { return nullptr; }

  // Reactors: added once; a removed reactor is not called again.
  virtual void AddReactor(CFxDocumentManagerReactor* reactor) {}
  virtual void RemoveReactor(CFxDocumentManagerReactor* reactor) {}
};
