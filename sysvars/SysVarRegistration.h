#pragma once
// SysVarRegistration: puts every system variable of the program (436 names) into the engine's
// system-variable dictionary "ODDB_SYSVARDICT" with its get function, its set function when it
// is writable, and its accessor pair bound, and takes the drawing-header variables over from
// the engine's own entries, whose get and set functions the drawing's accessors keep calling.
//
// Everything a registration changes in the dictionary is noted, so that a failure part-way
// undoes it at once and UnregisterSysVars puts the dictionary back as the engine had it.
#include <QString>

// Registers every variable. Called once by the services start-up, after the engine and the
// host services exist. Returns false, with a message for the user in errorMessage, when the
// dictionary is missing or an engine error stops the run; the dictionary is then exactly as it
// was before. While registered, a further call changes nothing and returns true.
bool RegisterSysVars(QString* errorMessage = nullptr);

// Puts the dictionary back in the state RegisterSysVars found it in: the program's new entries
// removed, the engine's entries it took over put back, the functions of the entries it reused
// restored, the accessor pairs emptied. Nothing happens when nothing is registered.
void UnregisterSysVars();

// Whether the variables are registered now.
bool AreSysVarsRegistered();
