#pragma once
// A heap object with an atomic reference count that starts at 1; deleted when it reaches 0.
#include <atomic>
#include "OdRxObject.h"

template <class T, class TInterface = T>
class OdRxObjectImpl : public T
{
public:
  using T::T;
  OdRxObjectImpl() = default;

  void addRef() override { m_nRefCounter.fetch_add(1, std::memory_order_relaxed); }
  void release() override
  {
    if (m_nRefCounter.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }
  long numRefs() const override { return m_nRefCounter.load(std::memory_order_relaxed); }

  // A new object; the pointer holds its only reference.
  static OdSmartPtr<TInterface> createObject()
  {
    return OdSmartPtr<TInterface>(static_cast<TInterface*>(new OdRxObjectImpl<T, TInterface>()),
                                  kOdRxObjAttach);
  }

private:
  std::atomic<long> m_nRefCounter{1};
};
