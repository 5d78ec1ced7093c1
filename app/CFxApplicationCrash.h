#pragma once

class CFxCrashManager;
class CFxResources;
class CFxSystemServicesImpl;

// Installs the crash reporter with the program's names, version, languages folder and
// temporary folder. Answers the installed crash manager, or null when there is none.
CFxCrashManager* InstallCrashReporter(const CFxResources& resources, CFxSystemServicesImpl& services);

// Called by the crash reporter before it writes its report.
int CrashCallback(int);
