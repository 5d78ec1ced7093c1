#pragma once
// The start-up's checks of the graphics driver and of conflicting files, run once the main
// window exists and before it is shown.
class CFxAcSignCoreBlacklist;
class CFxDriverBlacklist;
class CFxPreferencesSystem;
class CFxSystemServices;

namespace CFxStartupChecks {

// The driver check: a driver known to be unstable is reported (with Abort ending the program
// while CheckBackBufferIssues is on); a back-buffer problem turns the views to repaint from
// the front (DISPLAYOPTIONS) once; the integrated-graphics work-around sets DEVOPTIONS bit 3;
// then the graphics-information file is written in the background. The preferences are the
// current profile's system options (null: the option counts as off and nothing is stored).
void CheckDriver(CFxDriverBlacklist& blacklist, CFxSystemServices& services, CFxPreferencesSystem* options);

// Warns (never stops) when an out-of-date signature library is installed.
void CheckConflictingFiles(const CFxAcSignCoreBlacklist& blacklist, CFxSystemServices& services);

} // namespace CFxStartupChecks
