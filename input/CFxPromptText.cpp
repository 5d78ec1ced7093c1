/*
 * Builds the HTML text of prompts: a line feed, the default's block, the options line and the bold
 * question, with the caller's prompts, notes and values escaped before they go between the tags.
 * The methods for points, numbers and strings turn their default into text and hand it to
 * WithDefault or WithDefaultAndNote; without a default they fall back to the plain question.
 * EnginePrompt stands apart: it knows no keywords and keeps its latest results for each thread.
 */
#include "CFxPromptText.h"
#include "OdStaticThreadLocal.h"

#include <QCoreApplication>
#include <array>
#include "CFxHtmlText.h"
#include "CFxKeywordsResolver.h"
#include "CFxUtils.h"

namespace {
QString Tr(const char* text)
{
  // The context is part of the lookup key: a text translated under another context is not found
  // and comes back untranslated.
  return QCoreApplication::translate("CFxUserIOImpl", text);
}
const QString kPromptOpen = QStringLiteral("<b>");
// Holds an entity and tags, so it has to be added after the escaping, or they would show as plain
// characters.
const QString kPromptClose = QStringLiteral("&raquo;</b> ");
}  // namespace

QString CFxPromptText::OptionsLine(bool pointForm) const
{
  const QString k = m_keywords.GetKeywordsPrompt(m_defaultKeyword);
  // Without keywords the whole line goes, so that no lone "or" stands before the question.
  if (k.isEmpty())
    return QString();
  return (pointForm ? Tr("Options: ") : Tr("Options:")) + QLatin1Char(' ') + k + QLatin1Char(' ') + Tr("or")
         + QStringLiteral("<br>");
}

QString CFxPromptText::DefaultBlock(const QString& value)
{
  // The value is escaped because a default may hold characters such as < or &, and the closing
  // break puts what follows on a line of its own.
  return Tr("Default:") + QStringLiteral(" <font color=\"") + CFxUtils::getKwdDefaultColor() + QStringLiteral("\"><b>")
         + CFxHtmlText::Escaped(value) + QStringLiteral("</b></font><br> ");
}

QString CFxPromptText::Prompt(const QString& prompt) const
{
  return QLatin1Char('\n') + OptionsLine(false) + kPromptOpen + CFxHtmlText::Escaped(prompt) + kPromptClose;
}

QString CFxPromptText::EnginePrompt(const QString& prompt, const QString& unnamedDefault)
{
  // An empty question yields no text at all, even when a default is given.
  if (prompt.isEmpty())
    return QString();
  // A script asks the same few questions over and over: a question without a default depends
  // on its text alone, so the last ones built are kept (a default's block is translated and
  // coloured by the settings of the moment, so that text is built each time).
  struct Built
  {
    // The key is the prompt as passed, before its trailing blanks are cut: the same question with
    // and without a blank takes two entries.
    QString prompt;
    QString text;
  };
  constexpr std::size_t kKept = 16;
  // The program's library is loaded with it: its thread-local data sits in the threads' static
  // blocks, reached without a call.
  OD_STATIC_THREAD_LOCAL std::array<Built, kKept> built;
  // The entry overwritten next. The entries are replaced in turn, so the oldest one built goes
  // first, however often it was found; being thread-local, they need no lock.
  OD_STATIC_THREAD_LOCAL std::size_t next = 0;
  if (unnamedDefault.isEmpty())
    for (const Built& b : built)
      if (b.prompt == prompt && !b.text.isEmpty())
        return b.text;
  // Every question a command asks is built here: in one piece, not through temporaries. The
  // blank after the question is the one the closing tag brings ("Specify first corner: " and
  // "Specify first corner:" look the same).
  qsizetype length = prompt.size();
  // "Specify first corner: " has 22 characters and is cut to 21; a prompt of blanks alone is cut
  // to nothing and leaves an empty bold part.
  while (length > 0 && prompt.at(length - 1) == QLatin1Char(' '))
    --length;
  const QString escaped = CFxHtmlText::Escaped(length == prompt.size() ? prompt : prompt.left(length));
  const QString block = unnamedDefault.isEmpty() ? QString() : DefaultBlock(unnamedDefault);
  const QLatin1String close("</b> ");
  QString text;
  // The exact final length, with 1 for the line feed, so that the appends below need no further
  // allocation.
  text.reserve(1 + block.size() + kPromptOpen.size() + escaped.size() + close.size());
  text += QLatin1Char('\n');
  text += block;
  text += kPromptOpen;
  text += escaped;
  text += close;
  if (unnamedDefault.isEmpty()) {
    built[next] = {prompt, text};
    // After entry 15 the next one is 0 again.
    next = (next + 1) % kKept;
  }
  return text;
}

QString CFxPromptText::PromptWithNote(const QString& prompt, const QString& note) const
{
  // The note stands in parentheses inside the bold part, before the closing mark.
  return QLatin1Char('\n') + OptionsLine(false) + kPromptOpen + CFxHtmlText::Escaped(prompt) + QStringLiteral(" (")
         + CFxHtmlText::Escaped(note) + QStringLiteral(")") + kPromptClose;
}

QString CFxPromptText::WithDefault(const QString& prompt, const QString& value, bool pointForm) const
{
  // With the prompt Radius, the value 5 and no keywords, this shows "Default: 5" on one line and
  // the bold question on the next.
  return QLatin1Char('\n') + DefaultBlock(value) + OptionsLine(pointForm) + kPromptOpen + CFxHtmlText::Escaped(prompt)
         + kPromptClose;
}

QString CFxPromptText::WithDefaultAndNote(const QString& prompt, const QString& value, const QString& note) const
{
  return QLatin1Char('\n') + DefaultBlock(value) + OptionsLine(false) + kPromptOpen + CFxHtmlText::Escaped(prompt)
         + QStringLiteral(" (") + CFxHtmlText::Escaped(note) + QStringLiteral(")") + kPromptClose;
}

QString CFxPromptText::PointPrompt(const QString& prompt, const OdGePoint3d* def) const
{
  if (!def)
    return Prompt(prompt);
  QString text;
  // Any status but 5100 means the default has no text; the result is then empty, without even the
  // question.
  if (m_formatter.PointToString(text, *def) != 5100)
    return QString();
  return WithDefault(prompt, text, true);
}

QString CFxPromptText::Point2dPrompt(const QString& prompt, const OdGePoint2d* def) const
{
  if (!def)
    return Prompt(prompt);
  QString text;
  if (m_formatter.PointToString(text, *def) != 5100)
    return QString();
  return WithDefault(prompt, text);
}

QString CFxPromptText::StringPrompt(const QString& prompt, const QString* def) const
{
  // An empty string counts as no default, like null, so no empty default block is shown.
  if (!def || def->isEmpty())
    return Prompt(prompt);
  return WithDefault(prompt, *def);
}

QString CFxPromptText::StringPromptWithNote(const QString& prompt, const QString* def, const QString& note) const
{
  if (!def || def->isEmpty())
    return Prompt(prompt);
  return WithDefaultAndNote(prompt, *def, note);
}

QString CFxPromptText::DistancePrompt(const QString& prompt, const double* def) const
{
  if (!def)
    return Prompt(prompt);
  QString text;
  if (m_formatter.RealToString(text, *def) != 5100)
    return QString();
  return WithDefault(prompt, text);
}

QString CFxPromptText::RealPrompt(const QString& prompt, const double* def) const
{
  if (!def)
    return Prompt(prompt);
  QString text;
  // Passes 2 as the formatter's third argument, which DistancePrompt leaves at its default, so the
  // same number may read differently in the two prompts.
  if (m_formatter.RealToString(text, *def, 2) != 5100)
    return QString();
  return WithDefault(prompt, text);
}

QString CFxPromptText::AnglePrompt(const QString& prompt, const double* def) const
{
  if (!def)
    return Prompt(prompt);
  QString text;
  // Matches only the double nearest to a full turn; a value that differs in its last bit goes to
  // AngleToString. The text depends on aunits: 360 for 0, 400g for 2, and for 3 with auprec 4 it
  // is 6.2832r. Only the case for 3 heeds auprec.
  if (*def == 6.283185307179586) {
    switch (m_formatter.Settings().aunits) {
      case 0: text = QStringLiteral("360"); break;
      case 1: text = QStringLiteral("360d"); break;
      case 2: text = QStringLiteral("400g"); break;
      case 3: text = QString::number(*def, 'f', m_formatter.Settings().auprec) + QLatin1Char('r'); break;
      case 4: text = QStringLiteral("N 90d E"); break;
      // Another aunits value leaves the text empty: the prompt still appears, with nothing after
      // "Default:".
      default: break;
    }
  } else if (m_formatter.AngleToString(text, *def) != 5100) {
    return QString();
  }
  return WithDefault(prompt, text);
}

QString CFxPromptText::IntegerPrompt(const QString& prompt, const int* def) const
{
  if (!def)
    return Prompt(prompt);
  // Plain decimal digits that do not pass through the formatter, so this prompt has no failing
  // case.
  return WithDefault(prompt, QString::number(*def));
}

QString CFxPromptText::IntegerPromptWithNote(const QString& prompt, const int* def, const QString& note) const
{
  if (!def)
    return Prompt(prompt);
  return WithDefaultAndNote(prompt, QString::number(*def), note);
}

QString CFxPromptText::ConfirmPrompt(const QString& message, const QString* def) const
{
  const QString k = m_keywords.GetKeywordsPromptInclOr(m_defaultKeyword);
  // The message is shown above the question, and the question itself is "Specify" followed by the
  // keywords.
  return QLatin1Char('\n') + (def && !def->isEmpty() ? DefaultBlock(*def) : QString()) + Tr("Confirm:")
         + QStringLiteral(" <b>") + CFxHtmlText::Escaped(message) + QStringLiteral("</b><br>") + kPromptOpen
         + Tr("Specify") + QLatin1Char(' ') + k + kPromptClose;
}

QString CFxPromptText::KeywordPrompt(const QString* def, const QString* prompt) const
{
  const QString k = m_keywords.GetKeywordsPromptInclOr(m_defaultKeyword);
  // Only null brings the standard question; an empty prompt is taken as given and leaves just the
  // closing mark. The caller's text is escaped, the translated one goes in as it is.
  const QString p = prompt ? CFxHtmlText::Escaped(*prompt) : Tr("Specify option");
  return QLatin1Char('\n') + (def && !def->isEmpty() ? DefaultBlock(*def) : QString()) + Tr("Options:")
         + QLatin1Char(' ') + k + QStringLiteral("<br>") + kPromptOpen + p + kPromptClose;
}
