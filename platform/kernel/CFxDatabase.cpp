#include "CFxDatabase.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

CFxDatabase::CFxDatabase() = default;
CFxDatabase::~CFxDatabase() = default;

bool CFxDatabase::IsModelLayoutActive() const
{
  return getTILEMODE();
}

void CFxDatabase::addFxReactor(CFxDatabaseReactor* reactor)
{
  if (reactor && std::find(m_fxReactors.begin(), m_fxReactors.end(), reactor) == m_fxReactors.end())
    m_fxReactors.push_back(reactor);
}

void CFxDatabase::removeFxReactor(CFxDatabaseReactor* reactor)
{
  m_fxReactors.erase(std::remove(m_fxReactors.begin(), m_fxReactors.end(), reactor), m_fxReactors.end());
}
