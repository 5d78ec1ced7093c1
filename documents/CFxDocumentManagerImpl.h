#pragma once
// CFxDocumentManagerImpl: the open documents, the active one and the manager's reactors.
// Documents themselves are not built yet: the manager holds none, so the active document is
// null and closing every document has nothing to close. The reactor list is kept for real.
#include "CFxDocumentManager.h"

#include <vector>

class CFxDocumentManagerReactor;

class CFxDocumentManagerImpl : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return nullptr; }

  // Appends a reactor (once); RemoveReactor takes it out again.
  void AddReactor(CFxDocumentManagerReactor* reactor);
  void RemoveReactor(CFxDocumentManagerReactor* reactor);
  const std::vector<CFxDocumentManagerReactor*>& GetReactors() const { return m_reactors; }

  // Closes every open document, last opened first.
  void CloseAllDocuments();
  unsigned short GetDocumentCount() const { return 0; }

private:
  std::vector<CFxDocumentManagerReactor*> m_reactors;
};
