#pragma once
// CFxVariableInfo: the engine's OdSysVarInfo as every variable template (CFxVariable and the
// two built on it) derives from it. It only defines here, in the program's library, the virtual
// functions that the variables inherit from the engine, each doing exactly what the engine's
// does: the virtual table of each of the some 570 variable classes then points into this
// library, bound when the library is linked, instead of holding seven symbols of the engine's
// library that the dynamic loader would look up at every start.
#include "OdSysVarInfo.h"

class CFxVariableInfo : public OdSysVarInfo
{
public:
  CFxVariableInfo() = default;
  ~CFxVariableInfo() override;

  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* cls) const override;
  OdRxObjectPtr clone() const override;
  void copyFrom(const OdRxObject* other) override;
  OdRx::Ordering comparedTo(const OdRxObject* other) const override;
  bool isEqualTo(const OdRxObject* other) const override;
};
