#pragma once
// OdRxRegistryEntryCache<T>: a service of the system registry that is asked for on every command
// or variable change, kept by each thread until a dictionary changes. The registry holds the
// reference; one cache serves one key, which is made into a string only when the registry is
// asked again (a hit costs a counter read, not a string).
#include "OdRxDictionary.h"
#include "OdRxSystemRegistry.h"

template <class T>
class OdRxRegistryEntryCache
{
public:
  T* get(const OdChar* key)
  {
    const OdUInt32 changes = odrxDictionaryChanges();
    if (changes != m_seen) {
      OdRxObjectPtr obj = odrxSysRegistry()->getAt(OdString(key));
      m_entry = dynamic_cast<T*>(obj.get());
      m_seen = changes;
    }
    return m_entry;
  }

private:
  OdUInt32 m_seen = ~OdUInt32(0);
  T* m_entry = nullptr;
};
