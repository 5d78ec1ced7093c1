/*
 * Maps an undo identifier to the function that reads the recorded value from the undo filer and
 * passes it to the matching host services setter. The table holds one replayApp instantiation per
 * entry of AppVariables.def and is built on the first lookup.
 */
#include "CFxAppVariableReplay.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxResBufVariant.h"
#include "OdDbDwgFiler.h"

#include <array>
#include <type_traits>

namespace {

template <class T>
T valueAs(const CFxResBufVariant& v)
{
  if constexpr (std::is_same_v<T, OdInt32>)
    return OdInt32(int(v));
  else if constexpr (std::is_same_v<T, OdUInt32>)
    return OdUInt32((unsigned long)(v));
  else
    return v.operator T();
}

template <class T, void (CFxHostAppServicesImpl::*Setter)(T)>
void replayApp(CFxDatabaseImpl*, OdDbDwgFiler* filer)
{
  CFxResBufVariant value(0);
  if (!value.Read(filer))
    return;
  CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::instance();
  if (!services)
    return;
  // A value the setter refuses raises its error, which ends the replay.
  (services->*Setter)(valueAs<T>(value));
}

constexpr int kFirst = 4131;
constexpr int kLast = 4554;
typedef std::array<CFxDatabaseImpl::ReplayFunc, kLast - kFirst + 1> Table;

Table makeTable()
{
  // The braces null every slot, so an identifier inside the range that the list does not mention
  // yields null. Identifier 4131 lands in slot 0, 4554 in slot 423.
  Table t{};
#define VX_SYSVAR(Id, CppName, Name, Type, ...) \
  t[std::size_t(Id - kFirst)] = &replayApp<Type, &CFxHostAppServicesImpl::set##CppName>;
#include "AppVariables.def"
#undef VX_SYSVAR
  return t;
}

} // namespace

CFxDatabaseImpl::ReplayFunc CFxAppVariableReplay::entry(int undoId)
{
  static const Table table = makeTable();
  if (undoId < kFirst || undoId > kLast)
    return nullptr;
  return table[std::size_t(undoId - kFirst)];
}
