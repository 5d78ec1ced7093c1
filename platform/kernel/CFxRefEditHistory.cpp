/*
 * Keeps a drawing's stack of in-place edit records and passes the drawing's object notifications
 * to the top one. Each handler asks openEdit for the record first, so the name and the stack top
 * together decide whether a notification counts. Of finds the stack again from a drawing.
 */
#include "CFxRefEditHistory.h"

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxRefEditSettings.h"
#include "OdDbDatabase.h"

CFxRefEditHistory::CFxRefEditHistory(OdDbDatabase* db) : m_db(db)
{
  if (m_db)
    m_db->addReactor(this);
}

CFxRefEditHistory::~CFxRefEditHistory()
{
  // Detached before the records go.
  if (m_db)
    m_db->removeReactor(this);
}

void CFxRefEditHistory::Pop()
{
  // An empty stack is left as it is; otherwise the record is destroyed, so pointers got from Top
  // go stale.
  if (!m_items.empty())
    m_items.pop_back();
}

void CFxRefEditHistory::Push(const CFxHistoryItem& item)
{
  m_items.emplace_back(item.clone());
}

void CFxRefEditHistory::SetName(const OdString& name)
{
  m_name = CFxString(name);
  // Only the record on top at this moment is locked or unlocked, so a record has to be pushed
  // before the name is set.
  if (auto* top = dynamic_cast<CFxRefEditSettings*>(Top()))
    top->LockXRef(!name.isEmpty());
}

CFxRefEditHistory* CFxRefEditHistory::Of(OdDbDatabase* db)
{
  auto* drawing = dynamic_cast<CFxDatabase*>(db);
  CFxDatabaseHistory* history = drawing ? drawing->GetHistory() : nullptr;
  CFxHistoryStack* stack = history ? history->GetHistoryStack(CFxString(u"REFEDIT")) : nullptr;
  return dynamic_cast<CFxRefEditHistory*>(stack);
}

CFxRefEditSettings* CFxRefEditHistory::openEdit()
{
  // Records of another kind (a caller's own) are left alone.
  return m_name.isEmpty() ? nullptr : dynamic_cast<CFxRefEditSettings*>(Top());
}

void CFxRefEditHistory::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  if (CFxRefEditSettings* edit = openEdit())
    edit->AppendObject(object, true);
}

void CFxRefEditHistory::objectReAppended(const OdDbDatabase*, const OdDbObject* object)
{
  // objectUnAppended took the id out of every set, so a returning object is entered afresh as made
  // in the edit.
  if (CFxRefEditSettings* edit = openEdit())
    edit->AppendObject(object, true);
}

void CFxRefEditHistory::objectUnAppended(const OdDbDatabase*, const OdDbObject* object)
{
  if (CFxRefEditSettings* edit = openEdit())
    edit->ObjectUnAppended(object);
}

void CFxRefEditHistory::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  if (CFxRefEditSettings* edit = openEdit())
    edit->ObjectModified(object);
}

void CFxRefEditHistory::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
  if (CFxRefEditSettings* edit = openEdit())
    edit->ObjectErased(object, erased);
}
