#pragma once
// CKVTDatabaseReactor: the database hooks of one document's add-ons, called when an entity of
// its drawing is appended (4), modified (1) or erased (2). While they run, a hook can ask for
// the event and its entity.
#include "CKVTHookReactorT.h"

struct kvt_resbufW;

class CKVTDatabaseReactor : public CKVTEntityHooks
{
public:
  // Reports an event to the hooks; the status of CallHooks.
  int Fire(int code, const OdDbObjectId& id);
  // The event being reported (0 outside one).
  int GetEventCode() const { return m_eventCode; }
  // The event's object: 5100 (null outside an event); -5001 for a selector other than 0.
  int GetEventObjectId(int selector, OdDbObjectId& id) const;
  // The entity data of an object, through the interface object of the open document that holds
  // it: null when no open document holds it, and in this build, which gives no entity data
  // to hooks.
  kvt_resbufW* GetEntityData(const OdDbObjectId& id, bool openErased) const;
  // Changes the event's entity from a chain: 0 when no open document holds it; -5001 in this
  // build, which changes no entity from a hook.
  int ModifyEntity(const kvt_resbufW* chain) const;

private:
  int m_eventCode = 0;
  OdDbObjectId m_eventObject;
};
