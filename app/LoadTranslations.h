#pragma once
// The language switch: Qt's default locale and the installed translations of one language.
// Translations lie in "messages/<language folder>/" beside the program, one file per module,
// loaded in this order: "kernel", "commands", "gui", "properties", "qt" (Qt's own texts) and
// "extracommands" (the drawing-commands module); loading stops at the first module whose file
// is missing.
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

struct CFxTranslations {
  QString folder;                  // where the files were looked for
  int loaded = 0;                  // modules loaded, in order
  QList<QTranslator*> translators; // one per module; those not loaded are empty
};

// The modules, in loading order.
const QStringList& TranslationModules();

// Sets the default locale of the language (0: the language of system) and reads the modules
// from its folder below messages, or from messages itself when it has no such folder. False,
// with nothing read, for a number above 20 (nothing changes) or when messages does not exist
// (the default locale is set all the same). The caller owns the translators.
bool ReadTranslations(const QString& messages, int language, const QLocale& system, CFxTranslations& out);

// ReadTranslations from "messages" beside the program for the system locale; the translators
// read replace the installed ones.
void LoadTranslations(int language);
