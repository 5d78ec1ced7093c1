#pragma once
// CKVTTableUtils: the tables and dictionaries of one document's drawing as add-ons address
// them, by their DXF table names ("LAYER", "BLOCK" ...). It maps the names to the drawing's
// symbol tables and dictionaries, remembers the record last returned so that a next step
// continues after it, finds, makes and lists records, and adds, removes and renames
// dictionary entries. It builds no chains: the interface's table calls do that.
//
// Every status is 5100 for success and -5001 for failure. An add-on can hand any id or name:
// an object of the wrong kind, a null id or a name that is in no table is a failure, never a
// crash.
#include "OdDbObjectId.h"
#include "OdString.h"

#include <QMap>
#include <QString>

#include <functional>
#include <vector>

class OdDbDatabase;
class OdDbObject;
template <class T> class OdSmartPtr;
typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;

class CKVTTableUtils
{
public:
  // drawing gives the drawing of the owning interface object (null when it has none).
  explicit CKVTTableUtils(std::function<OdDbDatabase*()> drawing);
  virtual ~CKVTTableUtils();

  // Enters the table ids of the database under the table names; nothing for a null database.
  // The group, layout and "APPDATA" dictionaries are made only when an add-on first asks for
  // them, so that binding a document to its interface object never changes the drawing.
  virtual void SetDatabase(OdDbDatabase* database);
  // The id of a table or dictionary by its name. A missing "APPDATA" dictionary is made only
  // for a caller that is about to write into it (forWrite); a reader finds none (failure), and
  // the drawing stays as it was.
  virtual int GetTableId(const OdString& tableName, OdDbObjectId& id, bool forWrite = false);
  virtual int GetLastRecordId(OdDbObjectId& id);
  // Drops the caller's current record; without rewind, the remembered record becomes the
  // current one when it belongs to the table.
  virtual int PrepareNext(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr& current);
  virtual int FindRecord(const OdDbObjectId& tableId, const OdString& name, OdDbObjectId& id,
                         int remember);
  virtual int RenameEntry(const OdDbObjectId& dictionaryId, const OdString& oldName,
                          const OdString& newName);
  virtual int AddEntry(const OdDbObjectId& dictionaryId, const OdString& name,
                       const OdDbObjectId& objectId);
  virtual int RemoveEntry(const OdDbObjectId& dictionaryId, const OdString& name, OdDbObjectId& id);
  virtual int NextTableRecord(const OdDbObjectId& tableId, int rewind, OdDbObjectPtr& current);
  virtual int NextDictionaryEntry(const OdDbObjectId& dictionaryId, int rewind, OdDbObjectPtr& current);
  virtual int CreateRecord(const OdDbObjectId& tableId, const OdString& tableName,
                           const OdString& recordName, OdDbObjectId& id);
  virtual int GetRecordIds(const OdDbObjectId& tableId, std::vector<OdDbObjectId>& ids);
  virtual int GetNamedObjectsDictionaryId(OdDbObjectId& id);

  // The engine class of a table's records ("AcDbLayerTableRecord" for "LAYER" ...); empty
  // for a name that is no table.
  static QString RecordClassName(const QString& tableName);

private:
  // The id under a name, making the dictionaries that are made on demand ("APPDATA" only for
  // a writer).
  OdDbObjectId TableIdOf(OdDbDatabase* database, const QString& key, bool forWrite);
  static OdDbObjectId AppDataDictionary(OdDbDatabase* database, bool make);

  OdDbObjectId m_remembered;
  std::function<OdDbDatabase*()> m_drawing;
  QMap<QString, OdDbObjectId> m_tables; // upper-case table name -> id
  const OdDbDatabase* m_mapped = nullptr;
};
