#pragma once
// The current profile of the running program and what it holds, each null while the program
// has no services or no current profile (start-up, shutdown, tests without them).
class CFxProfile;
class CFxPreferences;
class CFxPreferencesDisplay;
class CFxSettings;
class QString;

namespace CFxCurrentProfile {
CFxProfile* Profile();
CFxPreferences* Preferences();
CFxPreferencesDisplay* Display();
CFxSettings* Settings();
// The current profile's help file when it is installed (the file exists), else empty.
QString InstalledHelpFile();
// Where the program's README lies (beside the program or in the folders above it), else empty:
// what F1 points to when no help is installed.
QString ReadmeFile();
}  // namespace CFxCurrentProfile
