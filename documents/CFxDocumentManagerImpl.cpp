#include "CFxDocumentManagerImpl.h"

#include <algorithm>

void CFxDocumentManagerImpl::AddReactor(CFxDocumentManagerReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CFxDocumentManagerImpl::RemoveReactor(CFxDocumentManagerReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CFxDocumentManagerImpl::CloseAllDocuments()
{
  // No documents are held yet.
}
