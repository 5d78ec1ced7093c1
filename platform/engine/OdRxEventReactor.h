/*
 * Callback interface for code that follows drawing-wide operations; an OdRxEvent source holds the
 * registered reactors. Saving, DXF transfer, insertion and deep cloning each have a begin call and
 * separate calls for completion and for abort, so a reactor that keeps state from a begin must
 * drop it in either. Databases arrive as plain pointers, which add no reference.
 */
#pragma once
// Notifications about drawings as a whole (open, save, DXF in and out, insert, deep clone).
// Every notification does nothing unless overridden.
#include "OdRxObject.h"
#include "OdString.h"

class OdDbDatabase;
class OdDbIdMapping;

class OdRxEventReactor : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxEventReactor);

  virtual void dwgFileOpened(OdDbDatabase* db, const OdString& fileName) {}
  virtual void initialDwgFileOpenComplete(OdDbDatabase* db) {}
  virtual void databaseConstructed(OdDbDatabase* db) {}
  virtual void databaseToBeDestroyed(OdDbDatabase* db) {}
  virtual void beginSave(OdDbDatabase* db, const OdString& intendedName) {}
  virtual void saveComplete(OdDbDatabase* db, const OdString& actualName) {}
  virtual void abortSave(OdDbDatabase* db) {}
  virtual void beginDxfIn(OdDbDatabase* db) {}
  virtual void abortDxfIn(OdDbDatabase* db) {}
  virtual void dxfInComplete(OdDbDatabase* db) {}
  virtual void beginDxfOut(OdDbDatabase* db) {}
  virtual void abortDxfOut(OdDbDatabase* db) {}
  virtual void dxfOutComplete(OdDbDatabase* db) {}
  virtual void beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb) {}
  // The source database is passed to beginInsert alone; a reactor that needs it here must have
  // noted it.
  virtual void endInsert(OdDbDatabase* toDb) {}
  virtual void abortInsert(OdDbDatabase* toDb) {}
  virtual void beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap) {}
  virtual void endDeepClone(OdDbIdMapping& idMap) {}
  virtual void abortDeepClone(OdDbIdMapping& idMap) {}
};

typedef OdSmartPtr<OdRxEventReactor> OdRxEventReactorPtr;
