#pragma once
// CFxSysVariable<ID,T>: an application-level system variable held by the host services, with
// the one set operation its setter uses (SetWithUndo): an unchanged value is accepted at once;
// a value the setter found invalid is refused with nothing touched; otherwise the editor's
// reactors hear sysVarWillChange, the old value goes as an undo record into the active drawing,
// the mirror (the engine base's copy of a standard variable) and the variable take the new
// value, and the reactors hear sysVarChanged.
#include "CFxVariable.h"
#include "CFxSysVarChange.h"
#include "CFxSysVarReplayScope.h"
#include "SysVarValueEquality.h"

#include <utility>

class CFxString;

template <int ID, class T>
class CFxSysVariable : public CFxVariable<ID, T>
{
public:
  CFxSysVariable() = default;
  ~CFxSysVariable() override {}

  // Returns true when the variable now holds the value (stored, or already equal), false when
  // the value was refused; the setter then throws OdError_InvalidSysvarValue with the name.
  static bool SetWithUndo(CFxSysVariable& var, T value, const CFxString& name, bool valid,
                          T* mirror)
  {
    // The equality test comes first: an unchanged value costs one comparison and nothing else,
    // even when the caller's check would refuse it.
    if (VxSysVar::isUnchanged(var.m_value, value))
      return true;
    // A value replayed from an undo record was valid when it was recorded.
    if (!valid && !CFxSysVarReplayScope::active())
      return false;

    CFxSysVarChange change(name);   // takes the editor; announces the coming change
    change.record(CFxVariable<ID, T>::kUndoId, var.m_value);
    if (mirror)
      *mirror = value;
    var.m_value = std::move(value);
    change.changed();
    return true;
  }

  // The by-value entry of the operation: forwards everything unchanged.
  static bool Set(CFxSysVariable& var, T value, const CFxString& name, bool valid, T* mirror)
  {
    return SetWithUndo(var, std::move(value), name, valid, mirror);
  }
};
