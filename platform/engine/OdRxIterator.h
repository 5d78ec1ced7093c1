#pragma once
// A forward iterator over engine objects.
#include "OdRxObject.h"

class OdRxIterator : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxIterator);

  virtual bool done() const = 0;
  // Moves to the next item; false when the iterator is done afterwards.
  virtual bool next() = 0;
  virtual OdRxObjectPtr object() const = 0;
};

typedef OdSmartPtr<OdRxIterator> OdRxIteratorPtr;
