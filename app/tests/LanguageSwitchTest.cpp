// The language switch: which folder and modules LoadTranslations reads for each language, the
// default locale it sets, and German texts (the program's and Qt's own) once it has run.
#include "CFxLanguage.h"
#include "LoadTranslations.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A "messages" folder: german holds the modules built beside the program, but "gui";
// chinese/simplified only "kernel"; messages itself "kernel" and "commands".
void MakeFixture(const QString& messages)
{
  const QString built = vxtest::binDir() + QStringLiteral("/messages/german/");
  // The folder is made first because QFile::copy does not create one. A failed assertion returns
  // from this lambda only, so the remaining modules are still copied.
  const auto copy = [&](const QString& module, const QString& folder) {
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(built + module + QStringLiteral(".qm"), folder + QLatin1Char('/') + module + QStringLiteral(".qm")))
        << module.toStdString();
  };
  // Leaving out one module from an otherwise full folder shows where reading ends: the German rows
  // below expect 2 loaded, not the number of files present.
  for (const QString& module : TranslationModules())
    if (module != QLatin1String("gui"))
      copy(module, messages + QStringLiteral("/german"));
  copy(QStringLiteral("kernel"), messages + QStringLiteral("/chinese/simplified"));
  copy(QStringLiteral("kernel"), messages);
  copy(QStringLiteral("commands"), messages);
}

// The rows fill these fields by position, so their order matters. When read is false, folder and
// loaded are not compared.
struct Case {
  const char* what;
  int language;
  QLocale system;
  bool read;
  const char* folder; // below messages, "" for messages itself
  int loaded;
  QLocale locale; // the default locale afterwards
};

} // namespace

TEST(LanguageSwitch, EachLanguageReadsItsFolderAndStopsAtTheFirstMissingModule)
{
  QTemporaryDir dir;
  const QString messages = dir.filePath(QStringLiteral("messages"));
  MakeFixture(messages);
  const QLocale c = QLocale::c();
  // Only language 0 is given a German system locale; the other rows pass the C locale, so their
  // result must come from the number alone. Languages 19 and 7 have no folder in the fixture and
  // fall back to messages, where kernel and commands make 2, yet their own locale is still set.
  const Case cases[] = {
      {"0 on a German system", 0, QLocale(QLocale::German, QLocale::Germany), true, "german", 2, QLocale(QLocale::German)},
      {"1 German, gui missing", 1, c, true, "german", 2, QLocale(QLocale::German)},
      {"9 simplified Chinese", 9, c, true, "chinese/simplified", 1, QLocale(QLocale::Chinese, QLocale::China)},
      {"19 without a folder reads messages", 19, c, true, "", 2, QLocale(QLocale::Portuguese, QLocale::Brazil)},
      {"7 without a folder reads messages", 7, c, true, "", 2, QLocale(QLocale::French)},
      {"21 changes nothing", 21, c, false, "", 0, QLocale(QLocale::Greek)},
  };
  for (const Case& k : cases) {
    // Greek is no row's language, so a locale left by the row before cannot pass for a result, and
    // 21 can be seen to leave the default alone.
    QLocale::setDefault(QLocale(QLocale::Greek));
    CFxTranslations read;
    EXPECT_EQ(ReadTranslations(messages, k.language, k.system, read), k.read) << k.what;
    EXPECT_EQ(QLocale(), k.locale) << k.what;
    if (k.read) {
      const QString folder = QString::fromLatin1(k.folder);
      // An empty folder must not add a trailing slash, or the comparison with messages itself
      // would fail.
      EXPECT_EQ(read.folder, QDir::toNativeSeparators(folder.isEmpty() ? messages : messages + QLatin1Char('/') + folder))
          << k.what;
      EXPECT_EQ(read.loaded, k.loaded) << k.what;
      // The list has one translator per module even when fewer were loaded: the Chinese row loads
      // 1 and still gets the full list.
      EXPECT_EQ(read.translators.size(), TranslationModules().size()) << k.what;
    }
    // The caller owns the translators, which are not installed here.
    qDeleteAll(read.translators);
  }

  // No "messages" folder at all: the locale is set, nothing is read.
  CFxTranslations none;
  // Unlike 21, a false answer here still comes with a changed locale.
  EXPECT_FALSE(ReadTranslations(dir.filePath(QStringLiteral("nowhere")), 1, c, none));
  EXPECT_EQ(QLocale(), QLocale(QLocale::German));
  EXPECT_TRUE(none.translators.isEmpty());
  // The default locale belongs to the whole process, so it is put back for the tests that follow.
  QLocale::setDefault(c);
}

TEST(LanguageSwitch, GermanGivesTheProgramsAndQtsOwnTextsInGerman)
{
  CFxTranslations read;
  ASSERT_TRUE(ReadTranslations(vxtest::binDir() + QStringLiteral("/messages"), 1, QLocale::c(), read));
  EXPECT_EQ(read.loaded, TranslationModules().size()) << "every module of German is built: " << read.folder.toStdString();
  for (QTranslator* t : std::as_const(read.translators))
    QCoreApplication::installTranslator(t);
  EXPECT_EQ(QCoreApplication::translate("CFxCommandParser", "Unrecognized command"), QStringLiteral("Unbekannter Befehl"));
  EXPECT_EQ(QCoreApplication::translate("MenuLoadCommands", "Customisation file to load:"),
            QStringLiteral("Zu ladende Anpassungsdatei:"));
  // Built after the translators are installed, because the buttons take their texts on creation.
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // The mnemonic mark is removed, as its place in the word is not what is tested.
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
  // Removed and deleted so that later tests in this process see untranslated texts.
  for (QTranslator* t : std::as_const(read.translators)) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  QLocale::setDefault(QLocale::c());
}

TEST(LanguageSwitch, OneTableGivesTheFoldersOfTheNumbers)
{
  EXPECT_EQ(CFxLanguage::FolderOf(1), QStringLiteral("german"));
  EXPECT_EQ(CFxLanguage::FolderOf(8), QStringLiteral("chinese/traditional"));
  // 21 has a folder name although ReadTranslations reads nothing for it.
  EXPECT_EQ(CFxLanguage::FolderOf(21), QStringLiteral("english"));
  EXPECT_EQ(CFxLanguage::FromLocale(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)), 8);
  EXPECT_EQ(CFxLanguage::FromLocale(QLocale(QLocale::Swahili)), 2);
  const QString sep = QDir::separator();
  // The name comes with a separator at both ends, in native form.
  EXPECT_EQ(GetLanguageFolderName(9), sep + QDir::toNativeSeparators(QStringLiteral("chinese/simplified")) + sep);
}
