#pragma once
// Product facts and neighbouring services the file-location defaults use.
#include <QString>

class CFxSettingsImpl;
using FixedProfileSettings = CFxSettingsImpl;

// The program name (the application name set at start-up).
QString ProgramName();
// File name of the main customisation file inside a language folder of "UI".
QString MainUIFileName();
// The VSTA host id given to new profiles.
QString VstaHostId();
// Name of the language sub-folder: 1 "german", 2 "english", 0 from the system locale, others
// "english".
QString LanguageFolderName(long language);
// The fixed profile's settings store, or null when the profile manager has none.
FixedProfileSettings* GetFixedProfileSettings();
// "HelpFileName" of the current profile's system options, or empty.
QString CurrentHelpFileName();
