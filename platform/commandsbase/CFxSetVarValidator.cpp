/*
 * Keeps a single validator behind a file-local pointer, so GetValidator returns null before
 * creation and after destruction.
 */
#include "CFxSetVarValidator.h"

namespace {
CFxSetVarValidator* g_validator = nullptr;
}

void CFxSetVarValidator::CreateValidator()
{
  if (!g_validator)
    g_validator = new CFxSetVarValidator();
}

void CFxSetVarValidator::DestroyValidator()
{
  delete g_validator;
  g_validator = nullptr;
}

CFxSetVarValidator* CFxSetVarValidator::GetValidator()
{
  return g_validator;
}
