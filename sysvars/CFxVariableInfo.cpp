/*
 * Gives the virtual functions one out-of-line definition each, passing arguments and results
 * straight through to OdSysVarInfo.
 */
#include "CFxVariableInfo.h"

CFxVariableInfo::~CFxVariableInfo() = default;

OdRxClass* CFxVariableInfo::isA() const
{
  // The qualified name bypasses virtual dispatch; without it the function would call itself
  // endlessly.
  return OdSysVarInfo::isA();
}

OdRxObject* CFxVariableInfo::queryX(const OdRxClass* cls) const
{
  return OdSysVarInfo::queryX(cls);
}

OdRxObjectPtr CFxVariableInfo::clone() const
{
  return OdSysVarInfo::clone();
}

void CFxVariableInfo::copyFrom(const OdRxObject* other)
{
  OdSysVarInfo::copyFrom(other);
}

OdRx::Ordering CFxVariableInfo::comparedTo(const OdRxObject* other) const
{
  return OdSysVarInfo::comparedTo(other);
}

bool CFxVariableInfo::isEqualTo(const OdRxObject* other) const
{
  return OdSysVarInfo::isEqualTo(other);
}
