/*
 * Keeps one plain pointer to the provider and asks it again at every query, so no database is
 * cached here.
 */
#include "CFxActiveDatabaseProvider.h"

namespace
{
CFxActiveDatabaseProvider* g_provider = nullptr;
}

void SetFxActiveDatabaseProvider(CFxActiveDatabaseProvider* provider)
{
  g_provider = provider;
}

CFxActiveDatabaseProvider* GetFxActiveDatabaseProvider()
{
  return g_provider;
}

OdDbDatabase* GetFxActiveDatabase()
{
  return g_provider ? g_provider->GetActiveDatabase() : nullptr;
}
