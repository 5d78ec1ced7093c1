/*
 * Finds a document by identity; one that is not listed leaves the iterator done.
 */
#include "CFxDocumentIteratorImpl.h"

void CFxDocumentIteratorImpl::Seek(const CFxDocument* document)
{
  if (!m_documents)
    return;
  for (m_position = 0; m_position < m_documents->size(); ++m_position) {
    if (static_cast<const CFxDocument*>((*m_documents)[m_position].get()) == document)
      return;
  }
}
