#pragma once
// A symbol table: named records (layers, linetypes, blocks, ...) in the order they were added,
// found by name without regard to case.
#include "OdDbObject.h"
#include "OdDbSymbolTableRecord.h"

#include <QHash>
#include <QSet>

#include <vector>

class OdDbSymbolTableIterator;
typedef OdSmartPtr<OdDbSymbolTableIterator> OdDbSymbolTableIteratorPtr;

class OdDbSymbolTable : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

  // The record's id; null when there is none (erased records only with getErasedRecord).
  OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
  OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord = false) const;
  bool has(const OdString& name) const { return !getAt(name).isNull(); }
  bool has(const OdDbObjectId& id) const;
  // Adds a record (appended to the database when it is not in it yet); OdError
  // eInvalidSymbolTableName for an empty name, eInvalidSymTableRecName for one longer than
  // OdDbSymbolTableRecord::kMaxNameLength, eDuplicateRecordName for a name in use.
  OdDbObjectId add(OdDbSymbolTableRecord* record);
  OdDbSymbolTableIteratorPtr newIterator(bool atBeginning = true, bool skipDeleted = true) const;
  // Record ids in order, erased ones included.
  const std::vector<OdDbObjectId>& recordIds() const { return m_ids; }
  int numRecords(bool skipDeleted = true) const;

  // The DXF name of the table ("LAYER") and of its records.
  virtual const char* tableName() const = 0;

  // For the database and the records: keep the name index in step.
  void appendRecordId(const OdDbObjectId& id, const OdString& name);
  void recordRenamed(const OdDbObjectId& id, const OdString& oldName, const OdString& newName);
  void removeRecordId(const OdDbObjectId& id);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  OdDbSymbolTable();

private:
  std::vector<OdDbObjectId> m_ids;
  QSet<OdDbObjectId> m_idSet;   // the ids of m_ids, looked up when a record joins
  QHash<QString, OdDbObjectId> m_byName;   // upper-case name → id
  // Some record may not be found under its name in m_byName (two records of one name, one of
  // them erased or read twice from a file): a name it does not hold is then looked for among
  // all the records. Until then a name the index lacks is no record's, which keeps reading a
  // file of many blocks or layers from looking at every record for each new one.
  bool m_mayMissNames = false;
};

typedef OdSmartPtr<OdDbSymbolTable> OdDbSymbolTablePtr;

class OdDbSymbolTableIterator : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableIterator);
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  OdDbObjectId getRecordId() const;
  OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

  std::vector<OdDbObjectId> m_ids;
  long m_pos = 0;

private:
  void skip(bool forward, bool skipDeleted);
};
