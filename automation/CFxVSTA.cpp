/*
 * Owns one heap object through a global pointer; after a deletion the next GetFxVSTA makes a new
 * one.
 */
#include "CFxVSTA.h"

namespace {
CFxVSTA* g_vsta = nullptr;
}

void CreateFxVSTA()
{
  if (!g_vsta)
    g_vsta = new CFxVSTA();
}

void DeleteFxVSTA()
{
  delete g_vsta;
  g_vsta = nullptr;
}

CFxVSTA* GetFxVSTA()
{
  CreateFxVSTA();
  return g_vsta;
}

bool HasFxVSTA()
{
  return g_vsta != nullptr;
}
