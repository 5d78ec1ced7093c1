#pragma once
// CKVTDatabaseReactor: the database hooks of one document's add-ons, called when an entity of
// its drawing is appended (4), modified (1) or erased (2). While they run, a hook can ask for
// the event and its entity.
#include "CKVTHookReactorT.h"

struct kvt_resbufW;
class CFxAPIImpl;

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
  // it (own's, when given and its drawing holds it): null when none does.
  kvt_resbufW* GetEntityData(const OdDbObjectId& id, bool openErased, CFxAPIImpl* own = nullptr) const;
  // Changes an entity of the drawing that holds the event's entity from its entity data (a
  // chain that begins with its name, group -1), as the add-on call that modifies an entity does
  // in that drawing's document: the event's entity itself, or another that the hook keeps in
  // step with it. The status of the change; 0 when no open document holds the drawing; -5001
  // outside an event.
  int ModifyEntity(const kvt_resbufW* chain, CFxAPIImpl* own = nullptr) const;

private:
  static constexpr int kMaxDepth = 8;
  int m_depth = 0; // events being reported, one inside the other
  int m_eventCode = 0;
  OdDbObjectId m_eventObject;
};
