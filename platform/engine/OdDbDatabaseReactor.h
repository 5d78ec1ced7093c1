/*
 * The interface a database calls to tell its observers what happens to its objects and header
 * variables. The database keeps plain pointers in its reactor list, so being listed does not keep
 * a reactor alive. A reactor may add or remove reactors while it is being notified.
 */
#pragma once
// What a database tells its reactors: objects appended, changed, erased; header variables.
#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;
class OdDbObject;

class OdDbDatabaseReactor : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDatabaseReactor);

  virtual void objectAppended(const OdDbDatabase* db, const OdDbObject* object);
  virtual void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object);
  virtual void objectReAppended(const OdDbDatabase* db, const OdDbObject* object);
  virtual void objectOpenedForModify(const OdDbDatabase* db, const OdDbObject* object);
  virtual void objectModified(const OdDbDatabase* db, const OdDbObject* object);
  // A default argument follows the static type of the call, not the override that runs, so an
  // override should repeat the same default.
  virtual void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased = true);
  virtual void headerSysVarWillChange(const OdDbDatabase* db, const OdString& name);
  virtual void headerSysVarChanged(const OdDbDatabase* db, const OdString& name);
  // The database is being destroyed.
  virtual void goodbye(const OdDbDatabase* db);
};

typedef OdSmartPtr<OdDbDatabaseReactor> OdDbDatabaseReactorPtr;
