/*
 * Reaches a drawing's symbol tables and dictionaries by name and walks, finds, creates and renames
 * what they hold. GetTableId turns a name into an id through m_tables, which is refilled when the
 * drawing supplier returns another database; the other methods work on such ids. A walk's position
 * is m_remembered: PrepareNext opens the record it names, NextTableRecord or NextDictionaryEntry
 * stores the id of the one after it, and GetLastRecordId hands that out. FindRecord can set the
 * same position, so a search can decide where the next step starts.
 */
#include "CKVTTableUtils.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"
#include "OdRxClass.h"

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;

// The tables add-ons name, with the engine class of their records. The group, layout and
// "APPDATA" dictionaries are looked up (and made) on demand.
struct TableName
{
  const char* name;
  const char* recordClass;
  OdDbObjectId (OdDbDatabase::*id)() const; // null for the dictionaries made on demand
};
// CCS and UCS are two names for one table, so both lead to the same id.
const TableName kTables[] = {
  {"BLOCK", "OdDbBlockTableRecord", &OdDbDatabase::getBlockTableId},
  {"LAYER", "OdDbLayerTableRecord", &OdDbDatabase::getLayerTableId},
  {"LTYPE", "OdDbLinetypeTableRecord", &OdDbDatabase::getLinetypeTableId},
  {"STYLE", "OdDbTextStyleTableRecord", &OdDbDatabase::getTextStyleTableId},
  {"CCS", "OdDbUCSTableRecord", &OdDbDatabase::getUCSTableId},
  {"UCS", "OdDbUCSTableRecord", &OdDbDatabase::getUCSTableId},
  {"VIEW", "OdDbViewTableRecord", &OdDbDatabase::getViewTableId},
  {"VPORT", "OdDbViewportTableRecord", &OdDbDatabase::getViewportTableId},
  {"APPID", "OdDbRegAppTableRecord", &OdDbDatabase::getRegAppTableId},
  {"DIMSTYLE", "OdDbDimStyleTableRecord", &OdDbDatabase::getDimStyleTableId},
  {"GROUP", "OdDbGroup", nullptr},
  {"LAYOUT", "OdDbLayout", nullptr},
  {"APPDATA", "OdDbXrecord", nullptr},
};

// m_tables is keyed by the upper-case names of kTables, so a name in any case must be raised
// before the lookup.
QString Key(const OdString& name) { return name.qstr().toUpper(); }

// A null id and an engine error both come out as a null pointer, so callers have one test to make.
OdDbObjectPtr OpenSafely(const OdDbObjectId& id, OdDb::OpenMode mode)
{
  if (id.isNull())
    return OdDbObjectPtr();
  try {
    return id.openObject(mode);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

} // namespace

CKVTTableUtils::CKVTTableUtils(std::function<OdDbDatabase*()> drawing)
  : m_drawing(std::move(drawing))
{
}

CKVTTableUtils::~CKVTTableUtils() = default;

// An empty result means that the name is not in kTables.
QString CKVTTableUtils::RecordClassName(const QString& tableName)
{
  for (const TableName& table : kTables)
    if (tableName.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(table.recordClass);
  return QString();
}

void CKVTTableUtils::SetDatabase(OdDbDatabase* database)
{
  if (!database)
    return;
  // The ids of the three dictionaries start as null, which makes TableIdOf look them up when they
  // are first asked for. A null database has returned above and leaves the previous map in place.
  for (const TableName& table : kTables)
    m_tables[QString::fromLatin1(table.name)] = table.id ? (database->*table.id)() : OdDbObjectId();
  m_mapped = database;
}

OdDbObjectId CKVTTableUtils::AppDataDictionary(OdDbDatabase* database, bool make)
{
  const OdString name(u"APPDATA");
  OdDbDictionaryPtr named = OdDbDictionary::cast(OpenSafely(database->getNamedObjectsDictionaryId(), OdDb::kForRead));
  if (named.isNull())
    return OdDbObjectId();
  const OdDbObjectId existing = named->getAt(name);
  // An entry of this name that is not a dictionary gives a null id; it is not replaced.
  if (!existing.isNull())
    return OdDbDictionary::cast(OpenSafely(existing, OdDb::kForRead)).isNull() ? OdDbObjectId() : existing;
  if (!make)
    return OdDbObjectId();
  // The dictionary is opened for reading and raised to writing only here, so a mere lookup never
  // opens it for writing.
  named->upgradeOpen();
  OdDbDictionaryPtr made = OdDbDictionary::createObject();
  return named->setAt(name, made.get());
}

OdDbObjectId CKVTTableUtils::TableIdOf(OdDbDatabase* database, const QString& key, bool forWrite)
{
  auto it = m_tables.find(key);
  if (it == m_tables.end())
    return OdDbObjectId();
  // A stored id serves until it is null or erased. Only the three dictionaries are then looked up
  // again; for another name the stored id stands.
  if (it->isNull() || it->isErased()) {
    try {
      // forWrite matters to APPDATA alone: the group and layout dictionaries are requested with
      // true even for a read.
      if (key == QLatin1String("GROUP"))
        *it = database->getGroupDictionaryId(true);
      else if (key == QLatin1String("LAYOUT"))
        *it = database->getLayoutDictionaryId(true);
      else if (key == QLatin1String("APPDATA"))
        *it = AppDataDictionary(database, forWrite);
    } catch (const OdError&) {
      *it = OdDbObjectId();
    }
  }
  return *it;
}

int CKVTTableUtils::GetTableId(const OdString& tableName, OdDbObjectId& id, bool forWrite)
{
  id = OdDbObjectId();
  // The supplier is asked on each call, because the drawing it returns may differ from the one
  // mapped last.
  OdDbDatabase* database = m_drawing ? m_drawing() : nullptr;
  if (!database)
    return kFailed;
  if (m_mapped != database)
    SetDatabase(database);
  id = TableIdOf(database, Key(tableName), forWrite);
  return id.isNull() ? kFailed : kOk;
}

int CKVTTableUtils::GetLastRecordId(OdDbObjectId& id)
{
  // Answers 5100 even when nothing is remembered; the id is null then, and the caller must test
  // it.
  id = m_remembered;
  return kOk;
}

int CKVTTableUtils::PrepareNext(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr& current)
{
  current.release();
  if (rewind == 0 && !m_remembered.isNull()) {
    OdDbObjectPtr record = OpenSafely(m_remembered, OdDb::kForRead);
    // A remembered record counts only if the given table owns it. After a walk through the layers,
    // a first step through the linetypes therefore finds current null and starts at the beginning.
    if (!record.isNull() && record->ownerId() == tableId)
      current = record;
  }
  return kOk;
}

int CKVTTableUtils::NextTableRecord(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr& current)
{
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(OpenSafely(tableId, OdDb::kForRead));
  if (table.isNull())
    return kFailed;
  // The iterator starts at the first record and passes over erased ones.
  OdDbSymbolTableIteratorPtr it = table->newIterator(true, true);
  if (rewind == 0 && !current.isNull()) {
    const OdDbObjectId at = current->objectId();
    // Goes to the current record and then one further. With records A, B and C, a current B leads
    // to C. A current C reaches the end, which releases current and fails while m_remembered stays
    // at C. A current that the table does not hold ends the same way.
    while (!it->done() && it->getRecordId() != at)
      it->step(true, true);
    if (!it->done())
      it->step(true, true);
    if (it->done()) {
      current.release();
      return kFailed;
    }
  }
  if (it->done())
    return kFailed;
  if (tableId == table->database()->getBlockTableId()) {
    m_remembered = OdDbObjectId();
    // Blocks that belong to a layout, model space among them, are passed over, so the walk offers
    // only the other block definitions.
    for (; !it->done(); it->step(true, true)) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(OpenSafely(it->getRecordId(), OdDb::kForRead));
      if (!block.isNull() && !block->isLayout()) {
        m_remembered = it->getRecordId();
        break;
      }
    }
  } else {
    m_remembered = it->getRecordId();
  }
  return kOk;
}

int CKVTTableUtils::NextDictionaryEntry(const OdDbObjectId& dictionaryId, int rewind, OdDbObjectPtr& current)
{
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(OpenSafely(dictionaryId, OdDb::kForRead));
  if (dictionary.isNull())
    return kFailed;
  OdDbDictionaryIteratorPtr it = dictionary->newIterator();
  if (rewind == 0 && !current.isNull()) {
    const OdDbObjectId at = current->objectId();
    // The same search as in NextTableRecord, made by object id in the order of the dictionary's
    // iterator.
    while (!it->done() && it->objectId() != at)
      it->next();
    if (!it->done())
      it->next();
    if (it->done()) {
      current.release();
      return kFailed;
    }
  }
  // Reached at the end only when the walk starts over and the dictionary is empty.
  if (it->done()) {
    current.release();
    return kFailed;
  }
  m_remembered = it->objectId();
  return kOk;
}

int CKVTTableUtils::FindRecord(const OdDbObjectId& tableId, const OdString& name, OdDbObjectId& id,
                               int remember)
{
  id = OdDbObjectId();
  // The id may be that of a symbol table or of a dictionary; any other object fails. Erased
  // records of a symbol table are not found.
  OdDbObjectPtr table = OpenSafely(tableId, OdDb::kForRead);
  if (OdDbSymbolTablePtr symbols = OdDbSymbolTable::cast(table.get()); !symbols.isNull())
    id = symbols->getAt(name, false);
  else if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(table.get()); !dictionary.isNull())
    id = dictionary->getAt(name);
  else
    return kFailed;
  if (id.isNull())
    return kFailed;
  // Only the low byte of remember counts: 1 stores the id, 256 does not. A failed search leaves
  // the walk's position as it was.
  if ((remember & 0xFF) != 0)
    m_remembered = id;
  return kOk;
}

int CKVTTableUtils::CreateRecord(const OdDbObjectId& tableId, const OdString& tableName,
                                 const OdString& recordName, OdDbObjectId& id)
{
  id = OdDbObjectId();
  OdDbObjectPtr table = OpenSafely(tableId, OdDb::kForWrite);
  if (table.isNull())
    return kFailed;
  const QString recordClass = RecordClassName(tableName.qstr());
  if (recordClass.isEmpty() || recordName.qstr().isEmpty())
    return kFailed;
  // A record of one table must never land in another (a text style among the layers would
  // make a drawing no reader accepts): the name must stand for the table given.
  OdDbObjectId named;
  // Ids are compared, not names, so both CCS and UCS pass for the UCS table. Asking with true lets
  // the APPDATA dictionary be made if it is missing.
  if (GetTableId(tableName, named, true) != kOk || named != tableId)
    return kFailed;
  OdDbObjectPtr made = OdDbObject::cast(odrxCreateObject(OdString(recordClass)).get());
  if (made.isNull())
    return kFailed; // this build has no such class
  try {
    if (OdDbSymbolTablePtr symbols = OdDbSymbolTable::cast(table.get()); !symbols.isNull()) {
      OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(made.get());
      if (record.isNull() || symbols->has(recordName))
        return kFailed;
      // The name must be set before the record is added, because the table files the record under
      // it.
      record->setName(recordName);
      id = symbols->add(record.get());
    } else if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(table.get()); !dictionary.isNull()) {
      // setAt would put the new object in place of an entry with this name, so a name in use is
      // refused first.
      if (dictionary->has(recordName))
        return kFailed;
      id = dictionary->setAt(recordName, made.get());
    } else {
      return kFailed;
    }
  } catch (const OdError&) {
    // No id goes out with a failure.
    id = OdDbObjectId();
    return kFailed;
  }
  return id.isNull() ? kFailed : kOk;
}

int CKVTTableUtils::GetRecordIds(const OdDbObjectId& tableId, std::vector<OdDbObjectId>& ids)
{
  ids.clear();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(OpenSafely(tableId, OdDb::kForRead));
  if (table.isNull())
    return kFailed;
  // Layout blocks are listed here too, unlike in NextTableRecord. An empty table gives an empty
  // list and 5100, while a dictionary fails above.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true))
    ids.push_back(it->getRecordId());
  return kOk;
}

int CKVTTableUtils::AddEntry(const OdDbObjectId& dictionaryId, const OdString& name,
                             const OdDbObjectId& objectId)
{
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(OpenSafely(dictionaryId, OdDb::kForWrite));
  // A name already in use is refused, so an existing entry is never displaced.
  if (dictionary.isNull() || name.qstr().isEmpty() || dictionary->has(name))
    return kFailed;
  OdDbObjectPtr object = OpenSafely(objectId, OdDb::kForWrite);
  // A dictionary must not become an entry of itself.
  if (object.isNull() || object->objectId() == dictionaryId)
    return kFailed;
  try {
    dictionary->setAt(name, object.get());
  } catch (const OdError&) {
    return kFailed;
  }
  return kOk;
}

int CKVTTableUtils::RemoveEntry(const OdDbObjectId& dictionaryId, const OdString& name, OdDbObjectId& id)
{
  id = OdDbObjectId();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(OpenSafely(dictionaryId, OdDb::kForWrite));
  if (dictionary.isNull())
    return kFailed;
  // The id is taken before the removal, since the name leads nowhere afterwards.
  id = dictionary->getAt(name);
  if (id.isNull())
    return kFailed;
  dictionary->remove(id);
  return kOk;
}

int CKVTTableUtils::RenameEntry(const OdDbObjectId& dictionaryId, const OdString& oldName,
                                const OdString& newName)
{
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(OpenSafely(dictionaryId, OdDb::kForWrite));
  if (dictionary.isNull())
    return kFailed;
  // A missing entry, or a new name that is empty or names another entry, renames nothing.
  return dictionary->setName(oldName, newName) ? kOk : kFailed;
}

int CKVTTableUtils::GetNamedObjectsDictionaryId(OdDbObjectId& id)
{
  // Reads the id from the drawing directly, without m_tables. Without a drawing the caller's id
  // stays untouched, whereas GetTableId sets it to null.
  OdDbDatabase* database = m_drawing ? m_drawing() : nullptr;
  if (!database)
    return kFailed;
  id = database->getNamedObjectsDictionaryId();
  return kOk;
}
