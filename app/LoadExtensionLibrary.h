#pragma once

#include <QString>

class QLibrary;

// Loads an extension library by base name from the program's folder. Answers the loaded
// library (owned by the caller) or null when it is absent or does not load; a failure is
// reported on the standard error stream unless silent.
QLibrary* LoadExtensionLibrary(const QString& baseName, bool silent);
