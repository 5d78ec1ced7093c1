#pragma once
// The program's four hook objects in the engine's libraries: database, geometry,
// database-root and root. The service start-up installs them before anything else of the
// engine is used and the shutdown removes them last.
#include "OdTypes.h"

#include <functional>

class CFxDbExtensionImpl;

// Makes and installs the four hooks (database, geometry, database-root, root, in that order)
// and the program's TrueType style table (unless one is set already);
// debugMode reads DEBUGMODE for the root hook's exception log. A second call does nothing.
void InstallDrawingLibraryExtensions(std::function<OdInt32()> debugMode = {});
// Removes and deletes them, in the same order; afterwards all four engine hooks are null.
void UninstallDrawingLibraryExtensions();
bool AreDrawingLibraryExtensionsInstalled();
// The installed database-library hook (null when not installed).
CFxDbExtensionImpl* InstalledDbExtension();
