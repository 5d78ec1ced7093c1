/*
 * Stores named entries in a vector, in the order they were added, beside a hash from upper-case
 * name to vector position. The positions hold only while the vector keeps its order, so removing
 * an entry must rebuild the hash. An entry outlives the erasing of its object: name lookup,
 * counting, iteration and DXF output pass over it, while the DWG fields still carry it.
 */
#include "OdDbDictionary.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbDictionary, OdDbObject, "DICTIONARY")
ODRX_CONS_DEFINE_MEMBERS(OdDbDictionaryIterator, OdRxObject)

namespace {
// Every access to the index goes through this form; the entry itself keeps the spelling it was
// given.
inline QString key(const OdString& name) { return name.qstr().toUpper(); }
}  // namespace

OdDbDictionary::OdDbDictionary() = default;

// When two entries share a key, the later one takes the index slot, since insert replaces the
// value.
void OdDbDictionary::rebuildIndex()
{
  m_index.clear();
  for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
    m_index.insert(key(m_entries[static_cast<size_t>(i)].name), i);
}

// An erased object reads as absent here, but its entry still holds the name in the index.
OdDbObjectId OdDbDictionary::getAt(const OdString& name) const
{
  auto it = m_index.constFind(key(name));
  if (it == m_index.constEnd())
    return OdDbObjectId();
  OdDbObjectId id = m_entries[static_cast<size_t>(*it)].id;
  return id.isErased() ? OdDbObjectId() : id;
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& name, OdDb::OpenMode mode) const
{
  return getAt(name).openObject(mode);
}

bool OdDbDictionary::has(const OdDbObjectId& id) const { return !nameAt(id).isEmpty(); }

// A linear scan giving the first name under which the id is entered. Erased objects are not
// filtered out, unlike in the lookup by name.
OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const
{
  for (const Entry& e : m_entries)
    if (e.id == id)
      return e.name;
  return OdString();
}

// The null object and the empty name are refused before anything changes. An object without an id
// is added to this dictionary's database, which must exist, while one that has an id only changes
// owner. Replacing an entry keeps its position and its old spelling.
OdDbObjectId OdDbDictionary::setAt(const OdString& name, OdDbObject* object)
{
  if (!object)
    throw OdError(eNullObjectPointer);
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbObjectId id = object->objectId();
  if (id.isNull())
  {
    OdDbDatabase* db = database();
    if (!db)
      throw OdError(eNoDatabase);
    id = db->addOdDbObject(object, objectId());
  }
  else
    object->setOwnerId(objectId());
  auto it = m_index.constFind(key(name));
  if (it != m_index.constEnd())
    m_entries[static_cast<size_t>(*it)].id = id;
  else
  {
    m_entries.push_back(Entry{name, id});
    m_index.insert(key(name), static_cast<int>(m_entries.size()) - 1);
  }
  return id;
}

OdResult OdDbDictionary::remove(const OdString& name)
{
  auto it = m_index.constFind(key(name));
  if (it == m_index.constEnd())
    return eKeyNotFound;
  assertWriteEnabled();
  m_entries.erase(m_entries.begin() + *it);
  // Entries after the removed one have moved down: with three entries, removing position 1 brings
  // position 2 to 1, which the old index would miss.
  rebuildIndex();
  return eOk;
}

OdResult OdDbDictionary::remove(const OdDbObjectId& id)
{
  OdString n = nameAt(id);
  return n.isEmpty() ? eKeyNotFound : remove(n);
}

bool OdDbDictionary::setName(const OdString& oldName, const OdString& newName)
{
  auto it = m_index.constFind(key(oldName));
  // A change of case alone, such as "Walls" to "WALLS", is let through because both names have the
  // same key.
  if (it == m_index.constEnd() || newName.isEmpty() || (has(newName) && key(newName) != key(oldName)))
    return false;
  assertWriteEnabled();
  m_entries[static_cast<size_t>(*it)].name = newName;
  rebuildIndex();
  return true;
}

OdUInt32 OdDbDictionary::numEntries() const
{
  OdUInt32 n = 0;
  for (const Entry& e : m_entries)
    if (!e.id.isErased())
      ++n;
  return n;
}

// The iterator gets its own copy of the entries, so later changes to the dictionary do not disturb
// a walk in progress.
OdDbDictionaryIteratorPtr OdDbDictionary::newIterator() const
{
  OdDbDictionaryIteratorPtr it = OdRxObjectImpl<OdDbDictionaryIterator>::createObject();
  for (const Entry& e : m_entries)
    if (!e.id.isErased())
      it->m_entries.push_back(e);
  return it;
}

void OdDbDictionary::setTreatElementsAsHard(bool hard)
{
  assertWriteEnabled();
  m_hard = hard;
}

void OdDbDictionary::setMergeStyle(OdInt16 style)
{
  assertWriteEnabled();
  m_mergeStyle = style;
}

// Does not look for an existing entry of the same name: both stay in the list, and the index finds
// the new one.
void OdDbDictionary::appendEntry(const OdString& name, const OdDbObjectId& id)
{
  m_entries.push_back(Entry{name, id});
  m_index.insert(key(name), static_cast<int>(m_entries.size()) - 1);
}

void OdDbDictionary::rebindEntry(const OdString& name, const OdDbObjectId& id)
{
  auto it = m_index.constFind(key(name));
  if (it == m_index.constEnd())
    appendEntry(name, id);
  else
    m_entries[static_cast<std::size_t>(*it)].id = id;
}

void OdDbDictionary::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrBool(m_hard);
  f->wrInt16(m_mergeStyle);
  f->wrInt32(static_cast<OdInt32>(m_entries.size()));
  // Erased entries are written too, which keeps the count above true and the order intact when
  // read back.
  for (const Entry& e : m_entries)
  {
    f->wrString(e.name);
    f->wrSoftOwnershipId(e.id);
  }
}

OdResult OdDbDictionary::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_hard = f->rdBool();
  m_mergeStyle = f->rdInt16();
  OdInt32 n = f->rdInt32();
  // A negative count is refused before the present entries are cleared.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  m_entries.clear();
  for (OdInt32 i = 0; i < n; ++i)
  {
    Entry e;
    e.name = f->rdString();
    e.id = f->rdSoftOwnershipId();
    m_entries.push_back(e);
  }
  rebuildIndex();
  return eOk;
}

void OdDbDictionary::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbDictionary"));
  if (m_hard)
    f->wrInt16(280, 1);
  f->wrInt16(281, m_mergeStyle);
  for (const Entry& e : m_entries)
  {
    if (e.id.isErased() || !e.id.isValid())
      continue;
    f->wrString(3, e.name);
    f->wrObjectId(m_hard ? 360 : 350, e.id);
  }
}

bool OdDbDictionary::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 100:
    return true;
  case 280:
    m_hard = f->rdInt16() != 0;
    return true;
  case 281:
    m_mergeStyle = f->rdInt16();
    return true;
  case 3:
    m_pendingName = f->rdString();
    return true;
  case 350:
  case 360:
  {
    OdDbObjectId id = f->rdObjectId();
    if (!m_pendingName.isEmpty() && !id.isNull())
      appendEntry(m_pendingName, id);
    // The name is dropped even when the id was null, so it cannot attach itself to a later id.
    m_pendingName = OdString();
    return true;
  }
  default:
    return OdDbObject::dxfInField(f, code);
  }
}

OdString OdDbDictionaryIterator::name() const { return done() ? OdString() : m_entries[m_pos].name; }

OdDbObjectId OdDbDictionaryIterator::objectId() const { return done() ? OdDbObjectId() : m_entries[m_pos].id; }

OdDbObjectPtr OdDbDictionaryIterator::getObject(OdDb::OpenMode mode) const { return objectId().openObject(mode); }

// Tells whether an entry stands at the new position, so a loop must use the first entry before
// calling this.
bool OdDbDictionaryIterator::next()
{
  if (!done())
    ++m_pos;
  return !done();
}
