#pragma once
// The program's key extension of PDF underlay definitions (CFxPDFKey), installed on
// OdDbPdfDefinition for the life of the engine. Registering and unregistering the classes and
// installing and restoring the extension are called in this order by the service start-up
// and the reverse order by its shutdown.
void RegisterPdfKeyClasses();
void UnregisterPdfKeyClasses();
// Installs the program's extension; the one it replaces is kept to be put back.
void InstallPdfKeyExtension();
// Puts back the extension that was there before, when the program's is still the one
// installed; an extension another component installed since stays.
void RestorePdfKeyExtension();
bool IsPdfKeyExtensionInstalled();
