/*
 * Maps between language numbers, locales and message folders through one table, in which number n
 * sits at index n - 1. Chinese has two entries with the same language and territory, so the table
 * can't tell them apart and separate tests choose 8 or 9.
 */
#include "CFxLanguage.h"

#include "CFxUtils.h"

#include <QDir>

namespace {
struct Language {
  QLocale::Language language;
  QLocale::Territory territory;
  const char* folder;
};
// By number, from 1.
const Language kLanguages[CFxLanguage::kLast] = {
    {QLocale::German, QLocale::AnyTerritory, "german"},
    {QLocale::English, QLocale::AnyTerritory, "english"},
    {QLocale::Turkish, QLocale::AnyTerritory, "turkish"},
    {QLocale::Hungarian, QLocale::AnyTerritory, "hungarian"},
    {QLocale::Polish, QLocale::AnyTerritory, "polish"},
    {QLocale::Japanese, QLocale::AnyTerritory, "japanese"},
    {QLocale::French, QLocale::AnyTerritory, "french"},
    {QLocale::Chinese, QLocale::China, "chinese/traditional"},
    {QLocale::Chinese, QLocale::China, "chinese/simplified"},
    {QLocale::Italian, QLocale::AnyTerritory, "italian"},
    {QLocale::Spanish, QLocale::AnyTerritory, "spanish"},
    {QLocale::Greek, QLocale::AnyTerritory, "greek"},
    {QLocale::Korean, QLocale::AnyTerritory, "korean"},
    {QLocale::Vietnamese, QLocale::AnyTerritory, "vietnamese"},
    {QLocale::Catalan, QLocale::AnyTerritory, "catalan"},
    {QLocale::Thai, QLocale::AnyTerritory, "thai"},
    {QLocale::Dutch, QLocale::AnyTerritory, "dutch"},
    {QLocale::Russian, QLocale::AnyTerritory, "russian"},
    {QLocale::Portuguese, QLocale::Brazil, "portuguese"},
    {QLocale::Czech, QLocale::AnyTerritory, "czech"},
};
} // namespace

namespace CFxLanguage {

int FromLocale(const QLocale& locale)
{
  // The script decides first; the territory counts only when the locale names no script. Whatever
  // is not recognised as traditional gives 9.
  if (locale.language() == QLocale::Chinese)
    return locale.script() == QLocale::TraditionalHanScript ||
                   (locale.script() == QLocale::AnyScript &&
                    (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong))
               ? 8
               : 9;
  // French, at index 6, gives 7.
  for (int i = 0; i < kLast; ++i)
    if (kLanguages[i].language == locale.language() && locale.language() != QLocale::Chinese)
      return i + 1;
  return 2;
}

int FromSystem()
{
  const QLocale system = QLocale::system();
  if (system.language() == QLocale::Chinese)
    return CFxUtils::isChineseSimplified() ? 9 : 8;
  return FromLocale(system);
}

QLocale LocaleOf(int language)
{
  // Unlike in FolderOf, 0 does not stand for the system's language here: it gives the C locale.
  if (language < 1 || language > kLast)
    return QLocale::c();
  return QLocale(kLanguages[language - 1].language, kLanguages[language - 1].territory);
}

QString FolderOf(int language)
{
  // Zero is resolved before the range check, which would otherwise turn it into "english" as it
  // does -1 or 21.
  if (language == 0)
    language = FromSystem();
  return QString::fromLatin1(language >= 1 && language <= kLast ? kLanguages[language - 1].folder : "english");
}

} // namespace CFxLanguage

QString GetLanguageFolderName(long language)
{
  // Where the separator is "/", number 9 gives "/chinese/simplified/"; the conversion also covers
  // the slash inside the folder name.
  const QString sep = QDir::separator();
  return sep + QDir::toNativeSeparators(CFxLanguage::FolderOf(int(language))) + sep;
}
