#include "CFxDatabase.h"

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

CFxDatabase::CFxDatabase() = default;
CFxDatabase::~CFxDatabase() = default;

bool CFxDatabase::IsModelLayoutActive() const
{
  return getTILEMODE();
}

void CFxDatabase::AddFxReactor(OdDbDatabaseReactor* reactor)
{
  if (!reactor)
    return;
  addReactor(reactor);
  auto* own = dynamic_cast<CFxDatabaseReactor*>(reactor);
  if (own && std::find(m_fxReactors.begin(), m_fxReactors.end(), own) == m_fxReactors.end())
    m_fxReactors.push_back(own);
}

void CFxDatabase::RemoveFxReactor(OdDbDatabaseReactor* reactor)
{
  if (!reactor)
    return;
  removeReactor(reactor);
  if (auto* own = dynamic_cast<CFxDatabaseReactor*>(reactor))
    m_fxReactors.erase(std::remove(m_fxReactors.begin(), m_fxReactors.end(), own), m_fxReactors.end());
}
