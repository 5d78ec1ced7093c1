#pragma once
// CFxDocumentManager: the open documents. The document subsystem implements it; the service
// object hands it out (GetDocumentManager).
class CFxDocument;
class CFxDocumentManagerReactor;

class CFxDocumentManager
{
public:
  virtual ~CFxDocumentManager() = default;
  // The manager's current document, null when none.
  virtual CFxDocument* GetActiveDocument() = 0;
  // The number of open documents and the document at a position of the list (null when the
  // position is not less than the count).
  virtual unsigned short GetDocumentCount() const { return 0; }
  virtual CFxDocument* GetDocument(unsigned short) { return nullptr; }
  // Closes a document without asking whether to save it.
  virtual void CloseDocument(CFxDocument*) {}
  // Listeners of the manager's notifications.
  virtual void AddReactor(CFxDocumentManagerReactor*) {}
  virtual void RemoveReactor(CFxDocumentManagerReactor*) {}
};
