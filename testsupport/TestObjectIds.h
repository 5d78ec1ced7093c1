#pragma once
// Object ids of no drawing, for tests and benchmarks of code that only compares ids (selection
// sets, the spatial index): id n has the handle n, and the same n gives the same id.
#include <map>
#include <memory>
#include "OdDbObjectId.h"
#include "OdDbStub.h"

inline OdDbObjectId TestObjectId(int n)
{
  static std::map<int, std::unique_ptr<OdDbStub>> stubs;
  std::unique_ptr<OdDbStub>& stub = stubs[n];
  if (!stub)
    stub = std::make_unique<OdDbStub>(nullptr, OdDbHandle(OdUInt64(n)));
  return OdDbObjectId(stub.get());
}
