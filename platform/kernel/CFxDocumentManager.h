#pragma once
// CFxDocumentManager: the open documents. The document subsystem implements it; the service
// object hands it out (GetDocumentManager). Only the active document is declared here.
class CFxDocument;

class CFxDocumentManager
{
public:
  virtual ~CFxDocumentManager() = default;
  // The manager's current document, null when none.
  virtual CFxDocument* GetActiveDocument() = 0;
};
