/*
 * Finds the replay function for an undo identifier by direct index into a table filled from
 * AppVariables.def, then runs it on the host services instance.
 */
#include "CFxAppVariableUndo.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxSysVarReplay.h"

#include <array>

namespace
{
constexpr int kFirst = 4131;
constexpr int kLast = 4554;
typedef void (*Entry)(CFxHostAppServicesImpl* services, OdDbDwgFiler* filer);
typedef std::array<Entry, kLast - kFirst + 1> Table;

Table makeTable()
{
  // The braces null every slot, so an identifier that AppVariables.def does not list reads as
  // having no entry.
  Table t{};
#define VX_SYSVAR(Id, CppName, Name, Type, ...)                                                     \
  t[Id - kFirst] = &VxSysVarReplay::replay<CFxHostAppServicesImpl, Type, void,                     \
                                           &CFxHostAppServicesImpl::set##CppName>;
#include "AppVariables.def"
#undef VX_SYSVAR
  return t;
}

Entry entryOf(int undoId)
{
  static const Table table = makeTable();
  // This check must precede the unsigned index below: 4131 gives slot 0, 4554 the last slot, 423.
  if (undoId < kFirst || undoId > kLast)
    return nullptr;
  return table[std::size_t(undoId - kFirst)];
}
} // namespace

bool CFxAppVariableUndo::hasEntry(int undoId)
{
  return entryOf(undoId) != nullptr;
}

bool CFxAppVariableUndo::replay(int undoId, OdDbDwgFiler* filer)
{
  const Entry entry = entryOf(undoId);
  if (!entry)
    return false;
  entry(CFxHostAppServicesImpl::instance(), filer);
  return true;
}
