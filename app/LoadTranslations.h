#pragma once

#include <QString>

// Installs the program's translations for a language: 0 the system's language. The
// translations are read from "messages/<language>/" beside the program. Answers whether a
// translation was found.
bool LoadTranslations(int language);

// The folder name of the system's language under "messages" ("de" for German), with a
// separator before and after it.
QString GetLanguageFolderName(int language);
