/*
 * Keeps a reactor on the drawing for the watcher's lifetime and turns what it noted into the DBMOD
 * flag on request.
 */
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
  // After goodbye the drawing no longer exists, so there is nothing to take the reactor off.
  if (m_db && !m_reactor.gone)
    m_db->removeReactor(&m_reactor);
}

void ChangeWatcher::markIfChanged() const
{
  if (m_db && m_reactor.changed && !m_reactor.gone)
    markChanged(m_db);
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
