/*
 * Turns a language number into the folder its files lie in, with a separator at both ends. Number
 * 0 is first replaced by the number FromSystem picks for the system's locale; the result then
 * indexes one fixed table, so the numbers in the switch and the order of the table must change
 * together.
 */
#include "GetLanguageFolderName.h"

#include <QDir>
#include <QLocale>

namespace {
long FromSystem()
{
  const QLocale system = QLocale::system();
  switch (system.language()) {
  case QLocale::Catalan: return 15;
  // Chinese is split by script: any script but the simplified one counts as traditional.
  case QLocale::Chinese: return system.script() == QLocale::SimplifiedHanScript ? 9 : 8;
  case QLocale::Czech: return 20;
  case QLocale::Dutch: return 17;
  case QLocale::French: return 7;
  case QLocale::German: return 1;
  case QLocale::Greek: return 12;
  case QLocale::Hungarian: return 4;
  case QLocale::Italian: return 10;
  case QLocale::Japanese: return 6;
  case QLocale::Korean: return 13;
  case QLocale::Polish: return 5;
  case QLocale::Portuguese: return 19;
  case QLocale::Russian: return 18;
  case QLocale::Spanish: return 11;
  case QLocale::Thai: return 16;
  case QLocale::Turkish: return 3;
  case QLocale::Vietnamese: return 14;
  default: return 2;
  }
}
} // namespace

QString GetLanguageFolderName(long language)
{
  static const char* const kFolders[] = { nullptr,    "german",  "english",  "turkish", "hungarian",
                                          "polish",   "japanese", "french",  "chinese/traditional",
                                          "chinese/simplified", "italian", "spanish", "greek",
                                          "korean",   "vietnamese", "catalan", "thai",  "dutch",
                                          "russian",  "portuguese", "czech" };
  if (language == 0)
    language = FromSystem();
  const char* folder = language >= 1 && language <= 20 ? kFolders[language] : "english";
  const QString sep = QDir::separator();
  return sep + QDir::toNativeSeparators(QString::fromLatin1(folder)) + sep;
}
