#pragma once
// OdDbIdFiler: a filer of type kIdFiler that keeps no bytes of the ids written to it but hands
// each to noteReference: filing an object out through it tells what the object refers to.
#include "OdDbMemoryFiler.h"

class OdDbIdFiler : public OdDbMemoryFiler
{
public:
  OdDbIdFiler() { setFilerType(kIdFiler); }
  // A non-null id that the object being filed out wrote.
  virtual void noteReference(const OdDbObjectId& id) = 0;
};
