#pragma once
// An object whose life is its owner's (a member or a static): counting does nothing.
#include "OdRxObject.h"

template <class T>
class OdStaticRxObject : public T
{
public:
  using T::T;
  OdStaticRxObject() = default;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
