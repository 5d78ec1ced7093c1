#pragma once
// The program's key extension of PDF underlay definitions. The engine here has no PDF
// underlays, so there is no extension to replace: these record the state only, in the order
// the service start-up and shutdown call them.
void RegisterPdfKeyClasses();
void UnregisterPdfKeyClasses();
void InstallPdfKeyExtension();
void RestorePdfKeyExtension();
bool IsPdfKeyExtensionInstalled();
