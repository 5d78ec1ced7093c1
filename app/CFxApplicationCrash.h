#pragma once

class CFxCrashManager;
class CFxDatabase;
class CFxResources;
class CFxSystemServicesImpl;

// Installs the crash reporter with the program's names, version, languages folder and
// temporary folder. Answers the installed crash manager, or null when there is none.
CFxCrashManager* InstallCrashReporter(const CFxResources& resources, CFxSystemServicesImpl& services);

// Called by the crash reporter before it writes its report: after an out-of-memory end gives
// memory back; writes the application's and each drawing's command history, the application
// variables and the test report, handing them to the crash manager; then, unless memory ran
// out, offers to save the open drawings under recovery names. Answers 1.
int CrashCallback(int);

// What one drawing gives back after an out-of-memory end: its undo, and the loaded image of
// each raster image definition of its image dictionary (entries of other classes are passed
// over). Answers the number of image definitions visited.
int ReleaseDrawingMemory(CFxDatabase* database);
