#pragma once
// CFxQuasiVariable<ID,T>: a drawing-header variable that the program registers over the
// engine's own dictionary entry. The drawing database's accessors read and change the value
// through GetViaEngine and SetViaEngine: the engine's saved get and set functions of the name
// when the engine had an entry for it, the stored copy otherwise.
#include "CFxDatabaseReactor.h"
#include "CFxVariable.h"

class CFxDatabaseImpl;

template <int ID, class T>
class CFxQuasiVariable : public CFxVariable<ID, T>
{
public:
  CFxQuasiVariable() = default;
  ~CFxQuasiVariable() override {}

  // The value as the engine's saved get function gives it; the stored copy when the engine
  // has no get function of this name. What the engine's function or the conversion raises
  // passes to the caller: the copy stands in only for a missing function, never for an error.
  // Defined beside the drawing database's accessors (DrawingVariableAccess.h).
  T GetViaEngine(const CFxDatabaseImpl* db) const;
  // Hands the value to the engine's saved set function (true), or, without one, runs the set
  // procedure with undo on the stored copy (false when the value is refused).
  bool SetViaEngine(CFxDatabaseImpl* db, const T& value, const char* name, bool valid,
                    CFxDatabaseReactorNotification willChange, CFxDatabaseReactorNotification changed);
};
