/*
 * Walks a bound vector by index without copying it, so the vector must outlive the iterator and
 * changes to it show at once.
 */
#pragma once
// CFxDocumentIteratorImpl: the document manager's iterator, over the manager's list itself.
#include "CFxDocumentImpl.h"
#include "CFxDocumentIterator.h"

#include <vector>

class CFxDocumentIteratorImpl : public CFxDocumentIterator
{
public:
  void Bind(const std::vector<CFxDocumentImplPtr>* documents) { m_documents = documents; m_position = 0; }

  // An iterator that was never bound counts as done, which is what guards Next and GetDocument.
  bool Done() const override { return !m_documents || m_position >= m_documents->size(); }
  void Next() override { if (!Done()) ++m_position; }
  CFxDocument* GetDocument() const override { return Done() ? nullptr : (*m_documents)[m_position].get(); }
  void Seek(const CFxDocument* document) override;
  void Start() override { m_position = 0; }

private:
  const std::vector<CFxDocumentImplPtr>* m_documents = nullptr;
  size_t m_position = 0;
};
