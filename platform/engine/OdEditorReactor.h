#pragma once
// Notifications of the editor: drawings opened and closed, references attached, system
// variables changing. Every notification does nothing unless overridden.
#include "OdRxEventReactor.h"

class OdDbObjectId;

class OdEditorReactor : public OdRxEventReactor
{
public:
  ODRX_DECLARE_MEMBERS(OdEditorReactor);

  virtual void beginDwgOpen(const OdString& fileName) {}
  virtual void endDwgOpen(const OdString& fileName) {}
  virtual void beginClose(OdDbDatabase* db) {}
  virtual void beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) {}
  virtual void otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb) {}
  virtual void abortAttach(OdDbDatabase* fromDb) {}
  virtual void endAttach(OdDbDatabase* toDb) {}
  virtual void redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId) {}
  // db is null for a variable of the application.
  virtual void sysVarChanged(OdDbDatabase* db, const OdString& name) {}
  virtual void sysVarWillChange(OdDbDatabase* db, const OdString& name) {}
  virtual void pickfirstModified() {}
  virtual void layoutSwitched(const OdString& newLayoutName) {}
  // An operation outside any command (a value applied in the properties palette, named
  // "PROPERTY_VALUE") starts or has ended; every start is followed by its end.
  virtual void modelessOperationWillStart(const OdString& contextStr) {}
  virtual void modelessOperationEnded(const OdString& contextStr) {}
};

typedef OdSmartPtr<OdEditorReactor> OdEditorReactorPtr;
