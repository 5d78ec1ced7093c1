#pragma once
// The program's languages, by the numbers LANGUAGE takes (1 German ... 20 Czech; 0 the system
// locale's language): their folders below "messages" and the default files, and the locales
// they set.
#include <QLocale>
#include <QString>

namespace CFxLanguage {
constexpr int kLast = 20;
// The number of a locale's language; 2 (English) for a language without one. Chinese gives 9
// (simplified) or 8 (traditional) by the locale's script.
int FromLocale(const QLocale& locale);
// The number of the system locale's language.
int FromSystem();
// The locale a number stands for (German, any country; Chinese, China; Portuguese, Brazil;
// ...); the C locale for a number without one.
QLocale LocaleOf(int language);
// The folder of a number, "/" between levels ("german", "chinese/simplified"); 0 is the
// system's; a number without a folder of its own gives "english".
QString FolderOf(int language);
} // namespace CFxLanguage

// The folder of a language with a native separator before and after it (0: the current
// system's language).
QString GetLanguageFolderName(long language);
