/*
 * Picks a language, reads its translator files and puts them into use. ReadTranslations does the
 * choosing and reading without installing anything; LoadTranslations then hands the result to the
 * application object, or installs it itself when there is none. When reading fails, the
 * translators in use stay.
 */
#include "LoadTranslations.h"

#include "CFxApplication.h"
#include "CFxLanguage.h"
#include "CFxUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

const QStringList& TranslationModules()
{
  static const QStringList modules{QStringLiteral("kernel"),     QStringLiteral("commands"), QStringLiteral("gui"),
                                   QStringLiteral("properties"), QStringLiteral("qt"),       QStringLiteral("extracommands")};
  return modules;
}

bool ReadTranslations(const QString& messages, int language, const QLocale& system, CFxTranslations& out)
{
  if (language == 0)
    language = CFxLanguage::FromLocale(system);
  if (language < 1 || language > CFxLanguage::kLast)
    return false;
  // Set before the folder tests, so the locale changes even if no folder is found.
  QLocale::setDefault(CFxLanguage::LocaleOf(language));
  QString folder = QDir::toNativeSeparators(messages + QDir::separator() + CFxLanguage::FolderOf(language));
  if (!QDir(folder).exists())
    folder = QDir::toNativeSeparators(messages);
  if (!QDir(folder).exists())
    return false;
  out.folder = folder;
  out.loaded = 0;
  // After the first failure no further load is tried, but each module still gets its translator:
  // with "gui" missing, loaded is 2 and the last four of the six are empty.
  bool going = true;
  for (const QString& module : TranslationModules()) {
    auto* translator = new QTranslator;
    // Qt looks for module.qm in the folder, then for a file named just module.
    if (going && translator->load(module, folder, QString(), QString()))
      ++out.loaded;
    else
      going = false;
    out.translators << translator;
  }
  return true;
}

void LoadTranslations(int language)
{
  CFxTranslations read;
  const QString messages = CFxUtils::applicationDirPath().toQString() + QDir::separator() + QStringLiteral("messages");
  // The system's own test of simplified Chinese decides between the two Chinese folders.
  if (!ReadTranslations(messages, language == 0 ? CFxLanguage::FromSystem() : language, QLocale::system(), read))
    return;
  if (CFxApplication* app = GetFxApplication()) {
    app->SetTranslators(read.translators);
    return;
  }
  // Without the application object (tools, tests) the translators are installed here.
  static QList<QTranslator*> installed;
  // The old translators go only after the new ones were read.
  for (QTranslator* t : std::as_const(installed)) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  installed = read.translators;
  // Qt asks the translator installed last first, so on this path a later module wins over an
  // earlier one for the same text.
  for (QTranslator* t : std::as_const(installed))
    QCoreApplication::installTranslator(t);
}
