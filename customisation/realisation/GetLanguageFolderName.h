#pragma once
// The folder of a language's files, with a separator before and after it: 1 german, 2
// english, 7 french, 8 chinese/traditional, 9 chinese/simplified and so on; 0 follows the
// system's language; an unknown number gives english.
#include <QString>

QString GetLanguageFolderName(long language);
