#pragma once
// CFxDatabaseReactor: the program's database reactor. Besides the engine's database
// notifications it hears of every change of a per-drawing variable: the general header
// notification (headerSysVarWillChange / headerSysVarChanged with the name) and then the
// variable's own pair, headerSysVar_<NAME>_WillChange / headerSysVar_<NAME>_Changed.
// Every notification does nothing unless overridden.
#include "CFxDatabaseVariables.h"
#include "OdDbDatabaseReactor.h"

class CFxDatabaseReactor : public OdDbDatabaseReactor
{
public:
  CFxDatabaseReactor() = default;
  ~CFxDatabaseReactor() override;

#define FX_DATABASE_REACTOR_PAIR(NAME, Type)                          \
  virtual void headerSysVar_##NAME##_WillChange(const OdDbDatabase*) {} \
  virtual void headerSysVar_##NAME##_Changed(const OdDbDatabase*) {}
  FX_DATABASE_VARIABLES(FX_DATABASE_REACTOR_PAIR, FX_DATABASE_REACTOR_PAIR)
#undef FX_DATABASE_REACTOR_PAIR
};

// A per-variable notification member, as the set procedure passes it.
typedef void (CFxDatabaseReactor::*CFxDatabaseReactorNotification)(const OdDbDatabase*);
