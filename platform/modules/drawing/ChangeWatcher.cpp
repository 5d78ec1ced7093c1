#include "ChangeWatcher.h"

#include "CFxCachedCast.h"
#include "CFxDatabase.h"

ChangeWatcher::ChangeWatcher(OdDbDatabase* db) : m_db(db)
{
  if (m_db)
    m_db->addReactor(&m_reactor);
}

ChangeWatcher::~ChangeWatcher()
{
  if (m_db)
    m_db->removeReactor(&m_reactor);
}

void ChangeWatcher::markChanged(OdDbDatabase* db)
{
  if (CFxDatabase* fxdb = CFxCachedCast<CFxDatabase>(db))
    fxdb->setDBMOD(short(fxdb->getDBMOD() | 1));
}

void ChangeWatcher::markSaved(OdDbDatabase* db)
{
  if (CFxDatabase* fxdb = CFxCachedCast<CFxDatabase>(db))
    fxdb->setDBMOD(0);
}
