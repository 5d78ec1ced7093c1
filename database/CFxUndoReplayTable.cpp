/*
 * Maps undo identifiers to the functions that replay their records. The table is filled once from
 * the variable definitions, the application-level entries and a few explicit rows; after that a
 * lookup only indexes it. A later put replaces an earlier one for the same identifier, so the
 * order of the steps in makeTable() matters.
 */
#include "CFxUndoReplayTable.h"

#include "CFxAppVariableReplay.h"
#include "CFxRefEditUndo.h"
#include "DrawingVariableAccess.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace {

// 4566 - 4097 + 1 gives 470 slots: identifier 4097 is in slot 0 and 4566 in slot 469.
typedef std::array<CFxDatabaseImpl::ReplayFunc, CFxUndoReplayTable::kLast - CFxUndoReplayTable::kFirst + 1> Table;

// The identifier must lie within kFirst..kLast, since nothing is checked here.
void put(Table& t, int id, CFxDatabaseImpl::ReplayFunc f)
{
  t[std::size_t(id - CFxUndoReplayTable::kFirst)] = f;
}

// With the setter as a template argument, each variable gets a plain function of the one signature
// the table holds.
template <class T, bool (CFxDatabaseImpl::*Setter)(T)>
void header(CFxDatabaseImpl* db, OdDbDwgFiler* filer)
{
  VxDrawingVariable::replayValue<T, Setter>(db, filer);
}

Table makeTable()
{
  // The empty braces set every slot to null, which is what entry() returns for an identifier that
  // no row fills.
  Table t{};
  // The per-drawing variables: every plain one, and the header variables that can be set by
  // name (the read-only ones are not restored).
#define VX_SYSVAR(Id, Cpp, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  if (std::string_view(#Template) == "CFxVariable" || !(ReadOnly))                                  \
    put(t, Id, &VxDrawingVariable::replayValue<Type, &CFxDatabaseImpl::change##Cpp>);
#include "DrawingVariables.def"
#undef VX_SYSVAR

  // The application-level variables.
  for (int id = 4131; id <= 4554; ++id)
    if (CFxDatabaseImpl::ReplayFunc f = CFxAppVariableReplay::entry(id))
      put(t, id, f);

  // Header values that the engine stores without undo of its own.
  put(t, 4483, &header<OdGePoint3d, &CFxDatabaseImpl::SetUCSORGWithUndo>);
  put(t, 4484, &header<OdGeVector3d, &CFxDatabaseImpl::SetUCSXDIRWithUndo>);
  put(t, 4485, &header<OdGeVector3d, &CFxDatabaseImpl::SetUCSYDIRWithUndo>);
  put(t, 4555, &header<OdCodePageId, &CFxDatabaseImpl::SetDWGCODEPAGEWithUndo>);
  put(t, 4556, &header<OdDbDate, &CFxDatabaseImpl::SetTDUCREATEWithUndo>);
  put(t, 4557, &header<OdDbDate, &CFxDatabaseImpl::SetTDUUPDATEWithUndo>);
  put(t, 4558, &header<OdDbDate, &CFxDatabaseImpl::SetTDINDWGWithUndo>);
  put(t, 4559, &header<OdDbDate, &CFxDatabaseImpl::SetTDUSRTIMERWithUndo>);
  put(t, 4560, &header<bool, &CFxDatabaseImpl::SetPSTYLEMODEWithUndo>);
  put(t, 4561, &header<OdGePoint3d, &CFxDatabaseImpl::SetPUCSORGWithUndo>);
  put(t, 4562, &header<OdGeVector3d, &CFxDatabaseImpl::SetPUCSXDIRWithUndo>);
  put(t, 4563, &header<OdGeVector3d, &CFxDatabaseImpl::SetPUCSYDIRWithUndo>);

  // In-place reference editing.
  put(t, 4564, &CFxRefEditUndo::ReplayState);
  put(t, 4565, &CFxRefEditUndo::ReplayWorkingSet);
  put(t, 4566, &CFxRefEditUndo::ReplayBaseTranslation);
  return t;
}

} // namespace

CFxDatabaseImpl::ReplayFunc CFxUndoReplayTable::entry(int undoId)
{
  static const Table table = makeTable();
  // Tested before the subtraction: 4096 would give -1, which becomes a huge index once converted
  // to an unsigned type.
  if (undoId < kFirst || undoId > kLast)
    return nullptr;
  return table[std::size_t(undoId - kFirst)];
}
