#pragma once
// CFxDocumentIterator: walks the document manager's open documents in their order. It refers
// to the manager's list directly: it must not be used across the creation or closing of a
// document.
#include "OdRxObject.h"

class CFxDocument;

class CFxDocumentIterator : public OdRxObject
{
public:
  // The position is past the last document.
  virtual bool Done() const = 0;
  virtual void Next() = 0;
  // The document at the position, null past the end.
  virtual CFxDocument* GetDocument() const = 0;
  // Moves to the first position holding the document, or past the end when it is not open.
  virtual void Seek(const CFxDocument* document) = 0;
  // Moves back to the first document.
  virtual void Start() = 0;
};

typedef OdSmartPtr<CFxDocumentIterator> CFxDocumentIteratorPtr;
