#pragma once
// The program's four hook objects in the engine (database, geometry, database-root and root
// extensions). The engine build here offers no hook interfaces, so installing only records
// that the program's hooks are in place; the service start-up installs them first and the
// shutdown removes them last.
void InstallDrawingLibraryExtensions();
void UninstallDrawingLibraryExtensions();
bool AreDrawingLibraryExtensionsInstalled();
