#include "CFxPasswordPrompt.h"

#include "CFxLanguageChanges.h"

#include <QCoreApplication>
#include <QStringMatcher>

#include <array>

namespace {
bool asksForPassword(const QString& prompt)
{
  // Asked at every prompt: the word is looked for with a prepared matcher.
  static const QStringMatcher kWord(QStringLiteral("password"), Qt::CaseInsensitive);
  if (kWord.indexIn(prompt) >= 0)
    return true;
  // The word in the user's language, translated again only when the language changes.
  const auto translate = [] { return QCoreApplication::translate("CFxPasswordPrompt", "password"); };
  const int language = CFxLanguageChanges::Count();
  QString translated;
  if (language < 0) {
    translated = translate();
  } else {
    static QString kept;
    static int keptAt = -1;
    if (keptAt != language) {
      kept = translate();
      keptAt = language;
    }
    translated = kept;
  }
  return translated != kWord.pattern() && prompt.contains(translated, Qt::CaseInsensitive);
}
} // namespace

// Remembered for the last prompts asked in the same language: a script asks the same few
// questions over and over.
bool CFxPasswordPrompt::Asks(const QString& prompt)
{
  struct Asked
  {
    QString prompt;
    int language = -1;
    bool password = false;
  };
  constexpr std::size_t kKept = 16;
  thread_local std::array<Asked, kKept> asked;
  thread_local std::size_t next = 0;
  const int language = CFxLanguageChanges::Count();
  if (language < 0)
    return asksForPassword(prompt);
  for (const Asked& a : asked)
    if (a.language == language && a.prompt == prompt)
      return a.password;
  const bool password = asksForPassword(prompt);
  asked[next] = {prompt, language, password};
  next = (next + 1) % kKept;
  return password;
}
