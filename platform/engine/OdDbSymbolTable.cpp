/*
 * Keeps the records of a symbol table as an ordered id list, with an id set for membership tests
 * and a hash from upper-case name to id. The list decides what the table holds; the hash is a
 * shortcut that can point to just one record per name. When two records share a name a flag is
 * raised, and a search for a live record that misses the hash then walks the list. Adding,
 * renaming, removing and reading from a DWG filer therefore each have to keep the hash in step.
 */
#include "OdDbSymbolTable.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject)
ODRX_CONS_DEFINE_MEMBERS(OdDbSymbolTableIterator, OdRxObject)

namespace {
inline QString key(const OdString& name) { return name.qstr().toUpper(); }
}  // namespace

OdDbSymbolTable::OdDbSymbolTable() = default;

// The hash answers first. The records are walked only for a live record, when the hash holds an
// erased one under the name, or holds nothing while m_mayMissNames is set.
OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const
{
  auto it = m_byName.constFind(key(name));
  if (it != m_byName.constEnd() && (getErasedRecord || !it->isErased()))
    return *it;
  if (getErasedRecord || (it == m_byName.constEnd() && !m_mayMissNames))
    return OdDbObjectId();
  // An erased record may hide a live one of the same name added later.
  for (const OdDbObjectId& id : m_ids)
  {
    if (id.isErased())
      continue;
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject());
    if (!r.isNull() && r->getName().iCompare(name) == 0)
      return id;
  }
  return OdDbObjectId();
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode, bool getErasedRecord) const
{
  OdDbObjectId id = getAt(name, getErasedRecord);
  return OdDbSymbolTableRecord::cast(id.openObject(mode, getErasedRecord));
}

bool OdDbSymbolTable::has(const OdDbObjectId& id) const
{
  return m_idSet.contains(id) && !id.isErased();
}

OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record)
{
  if (!record)
    throw OdError(eNullObjectPointer);
  OdString name = record->getName();
  if (name.isEmpty())
    throw OdError(eInvalidSymbolTableName);
  if (name.getLength() > OdDbSymbolTableRecord::kMaxNameLength)
    throw OdDbSymbolTableRecord::nameTooLong(name);
  // has() does not see erased records, so the name of an erased record can be used again. All the
  // refusals come before the first change, which leaves the table as it was.
  if (has(name))
    throw OdError(eDuplicateRecordName);
  assertWriteEnabled();
  OdDbObjectId id = record->objectId();
  // A record without an id gets one from the database, with this table as its owner; a record that
  // already has an id only changes owner.
  if (id.isNull())
  {
    OdDbDatabase* db = database();
    if (!db)
      throw OdError(eNoDatabase);
    id = db->addOdDbObject(record, objectId());
  }
  else
    record->setOwnerId(objectId());
  appendRecordId(id, name);
  return id;
}

int OdDbSymbolTable::numRecords(bool skipDeleted) const
{
  int n = 0;
  for (const OdDbObjectId& id : m_ids)
    if (!skipDeleted || !id.isErased())
      ++n;
  return n;
}

// An id already listed is ignored, so a second call for the same record does nothing. A live
// record keeps its hash entry against a newcomer, while an erased one gives way: if A is erased
// and B joins under the same name, the entry moves to B and A stays in the list only.
void OdDbSymbolTable::appendRecordId(const OdDbObjectId& id, const OdString& name)
{
  if (m_idSet.contains(id))
    return;
  m_ids.push_back(id);
  m_idSet.insert(id);
  QString k = key(name);
  auto it = m_byName.find(k);
  // The record the name held, or this one, is not found by the name from now on.
  if (it != m_byName.end() && *it != id)
    m_mayMissNames = true;
  if (it == m_byName.end() || (*it != id && it->isErased()))
    m_byName.insert(k, id);
}

// The old entry is dropped only if it points to this record, since another record of that name may
// hold it. Unlike in appendRecordId, the renamed record takes the new name even from a live
// holder. An empty new name leaves it without an entry.
void OdDbSymbolTable::recordRenamed(const OdDbObjectId& id, const OdString& oldName, const OdString& newName)
{
  auto it = m_byName.find(key(oldName));
  if (it != m_byName.end() && *it == id)
    m_byName.erase(it);
  if (!newName.isEmpty())
  {
    const QString k = key(newName);
    auto held = m_byName.constFind(k);
    if (held != m_byName.constEnd() && *held != id)
      m_mayMissNames = true;
    m_byName.insert(k, id);
  }
}

void OdDbSymbolTable::removeRecordId(const OdDbObjectId& id)
{
  m_idSet.remove(id);
  for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
    if (*it == id)
    {
      m_ids.erase(it);
      break;
    }
  // The caller gives no name, so the entry has to be searched for by id.
  for (auto it = m_byName.begin(); it != m_byName.end(); ++it)
    if (*it == id)
    {
      m_byName.erase(it);
      break;
    }
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipDeleted) const
{
  OdDbSymbolTableIteratorPtr it = OdRxObjectImpl<OdDbSymbolTableIterator>::createObject();
  // The iterator walks its own copy of the ids, so records added or removed meanwhile do not shift
  // its position. Erasure is still noticed, because skip() asks each id.
  it->m_ids = m_ids;
  it->start(atBeginning, skipDeleted);
  return it;
}

void OdDbSymbolTable::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrInt32(static_cast<OdInt32>(m_ids.size()));
  for (const OdDbObjectId& id : m_ids)
    f->wrSoftOwnershipId(id);
}

OdResult OdDbSymbolTable::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  OdInt32 n = f->rdInt32();
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_ids.clear();
  m_idSet.clear();
  m_byName.clear();
  m_mayMissNames = false;
  for (OdInt32 i = 0; i < n; ++i)
  {
    OdDbObjectId id = f->rdSoftOwnershipId();
    m_ids.push_back(id);
    m_idSet.insert(id);
    // An id that is not valid keeps its place in the order but gets no hash entry.
    if (id.isValid())
    {
      // The name index follows the records' present names.
      OdDbSymbolTableRecord* r = static_cast<OdDbSymbolTableRecord*>(id.openObject(OdDb::kForRead, true).get());
      if (r)
      {
        const QString k = key(r->getName());
        if (m_byName.contains(k))
          m_mayMissNames = true;
        // Of two records with one name, the one read later takes the entry.
        m_byName.insert(k, id);
      }
    }
  }
  return eOk;
}

void OdDbSymbolTable::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbSymbolTable"));
  f->wrInt16(70, static_cast<OdInt16>(numRecords()));
}

bool OdDbSymbolTable::dxfInField(OdDbDxfFiler*, int)
{
  // The record count and the table's own subclass data follow from the records.
  return true;
}

// ---- Iterator -------------------------------------------------------------------------------

void OdDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted)
{
  // Starting at the end of an empty table gives -1, which done() counts as finished, so the
  // position must stay signed.
  m_pos = atBeginning ? 0 : static_cast<long>(m_ids.size()) - 1;
  skip(atBeginning, skipDeleted);
}

bool OdDbSymbolTableIterator::done() const { return m_pos < 0 || m_pos >= static_cast<long>(m_ids.size()); }

void OdDbSymbolTableIterator::skip(bool forward, bool skipDeleted)
{
  if (!skipDeleted)
    return;
  // With ids A, B (erased) and C, a forward step from A lands on 1 and is moved on to 2; a
  // backward one from C ends at 0.
  while (!done() && m_ids[static_cast<size_t>(m_pos)].isErased())
    m_pos += forward ? 1 : -1;
}

void OdDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
  if (done())
    return;
  m_pos += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

OdDbObjectId OdDbSymbolTableIterator::getRecordId() const
{
  return done() ? OdDbObjectId() : m_ids[static_cast<size_t>(m_pos)];
}

OdDbSymbolTableRecordPtr OdDbSymbolTableIterator::getRecord(OdDb::OpenMode mode, bool openErased) const
{
  return OdDbSymbolTableRecord::cast(getRecordId().openObject(mode, openErased));
}
