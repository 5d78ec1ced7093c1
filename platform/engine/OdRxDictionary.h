#pragma once
// A string-keyed dictionary of engine objects (the system registry, the class and service
// dictionaries, the system-variable dictionary). Iteration works on a snapshot, so the
// dictionary may change while it is walked.
#include "OdRxIterator.h"
#include "OdString.h"

namespace OdRx {
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
}

class OdRxDictionaryIterator : public OdRxIterator
{
public:
  ODRX_DECLARE_MEMBERS(OdRxDictionaryIterator);
  virtual OdString getKey() const = 0;
  virtual OdUInt32 id() const = 0;
};
typedef OdSmartPtr<OdRxDictionaryIterator> OdRxDictionaryIteratorPtr;

class OdRxDictionary : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxDictionary);

  // The object under key; null when none.
  virtual OdRxObjectPtr getAt(const OdString& key) const = 0;
  // Stores object under key and returns the object it replaces (null when none).
  virtual OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* retId = nullptr) = 0;
  // Removes the entry and returns its object (null when there was none).
  virtual OdRxObjectPtr remove(const OdString& key) = 0;
  virtual bool has(const OdString& key) const = 0;
  virtual OdUInt32 numEntries() const = 0;
  // The entries in key order (kDictSorted) or in the order they were added (kDictCollated).
  virtual OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) = 0;
  virtual bool isCaseSensitive() const = 0;
};
typedef OdSmartPtr<OdRxDictionary> OdRxDictionaryPtr;

// A new empty dictionary; without case sensitivity, keys that differ only in letter case are
// one key (stored as first given).
OdRxDictionaryPtr odrxCreateRxDictionary(bool caseSensitive = true);

// The system registry and the dictionaries it holds (made on first use).
OdRxDictionary* odrxSysRegistry();
OdRxDictionaryPtr odrxClassDictionary();
OdRxDictionaryPtr odrxServiceDictionary();

// Names of the registry's entries.
#define ODRX_CLASS_DICTIONARY OD_T("ClassDictionary")
#define ODRX_SERVICE_DICTIONARY OD_T("ServiceDictionary")
#define ODDB_SYSVARDICT OD_T("ODDB_SYSVARDICT")
