#pragma once
// SysVarCallbacks: the get and set functions that the system-variable dictionary entries carry,
// one pair per variable, generated from the variable table (AppVariables.def,
// DrawingVariables.def) plus MENUNAME. Each function finds the object that keeps the value (the
// host services for application variables, the database passed in for drawing variables),
// calls its typed accessor through the variable's accessor pair and converts between the typed
// value and a result buffer. A value refused when set raises OdError_InvalidSysvarValue with
// the variable's name, whatever the holder.
#include "OdSysVarInfo.h"

#include <span>

class OdDbDatabase;
class OdResBuf;

// The groups, in the order in which they are registered.
enum class VxSysVarGroup
{
  MenuName,      // MENUNAME: the engine database's own menu name, read only
  Application,   // the program's own application variables
  Drawing,       // the plain per-drawing variables
  Header,        // the drawing-header variables taken over from the engine's entries
  Standard       // the standard registry variables of the host services
};

struct VxSysVarCallbackEntry
{
  const char* name;            // the dictionary key
  short undoId;                // 0 for MENUNAME
  VxSysVarGroup group;
  bool readOnly;               // registered without a set function
  OdSysVarInfo::GetFunc get;
  OdSysVarInfo::SetFunc set;   // null for a read-only variable
  void (*bind)();              // binds the variable's accessor pair to its holder's accessors
  void (*unbind)();            // empties the pair again
};

namespace SysVarCallbacks
{
// Every variable, 436 rows, grouped and ordered as they are registered.
std::span<const VxSysVarCallbackEntry> entries();
// The row of a dictionary key (exact spelling), or null.
const VxSysVarCallbackEntry* find(const char* name);

// CTAB's value mapping: direction 0 turns the stored layout id into the layout's name,
// direction 1 turns a layout name into the layout's id. A name that no layout has raises
// OdError_InvalidSysvarValue("CTAB").
void SysVarMap(OdDbDatabase* db, OdResBuf* value, int direction);
} // namespace SysVarCallbacks
