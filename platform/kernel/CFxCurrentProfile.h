#pragma once
// The current profile of the running program and what it holds, each null while the program
// has no services or no current profile (start-up, shutdown, tests without them).
class CFxProfile;
class CFxPreferences;
class CFxPreferencesDisplay;
class CFxSettings;

namespace CFxCurrentProfile {
CFxProfile* Profile();
CFxPreferences* Preferences();
CFxPreferencesDisplay* Display();
CFxSettings* Settings();
}  // namespace CFxCurrentProfile
