#pragma once
// The replay of a variable undo record: the old value is read back as a CFxResBufVariant and
// handed to the variable's own setter, which writes the record for the opposite direction. A
// value that cannot be read whole is not applied (the setter is not called). A value the
// setter's check refuses is still applied: it was the variable's value when it was recorded.
#include "CFxResBufVariant.h"
#include "CFxSysVarReplayScope.h"
#include "OdTypes.h"

class OdDbDwgFiler;

namespace VxSysVarReplay
{
// The variant's value as the setter's type.
template <class T> inline T valueAs(const CFxResBufVariant& v) { return v.operator T(); }
template <> inline OdUInt32 valueAs<OdUInt32>(const CFxResBufVariant& v)
{
  return static_cast<OdUInt32>(v.operator unsigned long());
}

// Reads the old value; false when the filer holds none at its position.
template <class T>
bool readValue(OdDbDwgFiler* filer, T& value)
{
  CFxResBufVariant variant(0);
  if (!variant.Read(filer))
    return false;
  value = valueAs<T>(variant);
  return true;
}

// Replays one value record into a holder's setter.
template <class H, class T, class R, R (H::*Setter)(T)>
void replay(H* holder, OdDbDwgFiler* filer)
{
  T value{};
  if (!holder || !readValue(filer, value))
    return;
  CFxSysVarReplayScope replaying;
  (holder->*Setter)(value);
}
} // namespace VxSysVarReplay
