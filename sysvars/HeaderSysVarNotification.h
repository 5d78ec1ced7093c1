#pragma once
// The fan-out of a per-drawing variable change to the drawing's own reactors: for each reactor
// the generic header notification with the variable's name, then the variable's own
// notification. The reactors are walked from a copy of the list taken at the start, and a
// reactor removed meanwhile (by itself or by another) is skipped, so a reactor may add or
// remove reactors while it is told.
#include "CFxDatabaseReactor.h"

class CFxDatabase;
class OdString;

void FireHeaderSysVarWillChange(CFxDatabase* db, CFxDatabaseReactorNotification willChange,
                                const OdString& name);
void FireHeaderSysVarChanged(CFxDatabase* db, CFxDatabaseReactorNotification changed,
                             const OdString& name);
