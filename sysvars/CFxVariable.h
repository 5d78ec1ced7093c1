#pragma once
// CFxVariable<ID,T>: one typed system-variable value, held as a member of its holder (the host
// services for application-level variables, the drawing database for per-drawing ones). ID is
// the variable's 16-bit undo identifier, T its value type. The class derives from the engine's
// OdSysVarInfo (through CFxVariableInfo, which keeps the virtual tables of the variable classes
// free of the engine's symbols) but is never a dictionary entry: its get, set and mapping
// functions stay null. addRef/release stay pure, so an object exists only as
// OdStaticRxObject<...>.
#include "CFxVariableInfo.h"

template <int ID, class T>
class CFxVariable : public CFxVariableInfo
{
public:
  static_assert(ID >= 4096 && ID <= 32767, "undo identifiers are 16-bit, above 4096");
  static constexpr short kUndoId = static_cast<short>(ID);
  using value_type = T;

  // The value is value-initialised: empty string, zero coordinates, null id, and 0 / false for
  // the scalar types, so that nothing reads an indeterminate value before the holder assigns
  // the variable's default.
  CFxVariable() : m_value() {}
  ~CFxVariable() override {}

  T m_value;
};
