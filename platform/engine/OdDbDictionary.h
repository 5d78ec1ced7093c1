#pragma once
// A dictionary of named objects (the named-object dictionary, layouts, plot settings, ...):
// entries in the order they were added, found by name without regard to case.
#include "OdDbObject.h"

#include <QHash>

#include <vector>

class OdDbDictionaryIterator;
typedef OdSmartPtr<OdDbDictionaryIterator> OdDbDictionaryIteratorPtr;

class OdDbDictionary : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDictionary);
  OdDbDictionary();

  OdDbObjectId getAt(const OdString& name) const;
  OdDbObjectPtr getAt(const OdString& name, OdDb::OpenMode mode) const;
  bool has(const OdString& name) const { return !getAt(name).isNull(); }
  bool has(const OdDbObjectId& id) const;
  // The entry's name; empty when the id is not an entry.
  OdString nameAt(const OdDbObjectId& id) const;
  // Adds or replaces the entry (the object is appended to the database when it is not in it,
  // and this dictionary becomes its owner). Returns the object's id.
  OdDbObjectId setAt(const OdString& name, OdDbObject* object);
  // Removes the entry (the object stays); eKeyNotFound when there is none.
  OdResult remove(const OdString& name);
  OdResult remove(const OdDbObjectId& id);
  bool setName(const OdString& oldName, const OdString& newName);
  OdUInt32 numEntries() const;
  OdDbDictionaryIteratorPtr newIterator() const;

  bool isTreatElementsAsHard() const { return m_hard; }
  void setTreatElementsAsHard(bool hard);
  OdInt16 mergeStyle() const { return m_mergeStyle; }
  void setMergeStyle(OdInt16 style);

  // For the reader: appends an entry as the file gives it.
  void appendEntry(const OdString& name, const OdDbObjectId& id);
  // For the repair of a read drawing: the entry of that name points at id from now on
  // (appended when there is none), without undo.
  void rebindEntry(const OdString& name, const OdDbObjectId& id);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

  struct Entry
  {
    OdString name;
    OdDbObjectId id;
  };
  const std::vector<Entry>& entries() const { return m_entries; }

private:
  void rebuildIndex();

  std::vector<Entry> m_entries;
  QHash<QString, int> m_index;   // upper-case name → entry
  bool m_hard = false;
  OdInt16 m_mergeStyle = 1;
  OdString m_pendingName;        // reading: a 3 waiting for its 350/360
};

typedef OdSmartPtr<OdDbDictionary> OdDbDictionaryPtr;

class OdDbDictionaryIterator : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDictionaryIterator);
  OdString name() const;
  OdDbObjectId objectId() const;
  OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const;
  bool done() const { return m_pos >= m_entries.size(); }
  bool next();

  std::vector<OdDbDictionary::Entry> m_entries;
  size_t m_pos = 0;
};
