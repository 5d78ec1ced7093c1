#pragma once
// CFxPromptText: the HTML fragments of prompts: a default block, an options line with the
// prompt's keywords, the prompt in bold. Every text put in (prompt, note, message, default) is
// HTML-escaped, so a default such as "a<b&c" shows as typed.
#include <QString>
#include "CFxUnitsFormatter.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"

class CFxKeywordsResolver;

class CFxPromptText
{
public:
  CFxPromptText(const CFxKeywordsResolver& keywords, const QString& defaultKeyword, const CFxUnitsFormatter& formatter)
    : m_keywords(keywords), m_defaultKeyword(defaultKeyword), m_formatter(formatter) {}

  QString Prompt(const QString& prompt) const;
  QString PromptWithNote(const QString& prompt, const QString& note) const;
  QString PointPrompt(const QString& prompt, const OdGePoint3d* def) const;
  QString Point2dPrompt(const QString& prompt, const OdGePoint2d* def) const;
  QString StringPrompt(const QString& prompt, const QString* def) const;
  QString StringPromptWithNote(const QString& prompt, const QString* def, const QString& note) const;
  QString DistancePrompt(const QString& prompt, const double* def) const;
  QString RealPrompt(const QString& prompt, const double* def) const;
  // A default of exactly a full circle is shown as 360 in the drawing's angular units.
  QString AnglePrompt(const QString& prompt, const double* def) const;
  QString IntegerPrompt(const QString& prompt, const int* def) const;
  QString IntegerPromptWithNote(const QString& prompt, const int* def, const QString& note) const;
  QString ConfirmPrompt(const QString& message, const QString* def) const;
  QString KeywordPrompt(const QString* def, const QString* prompt) const;

  // A question of the drawing engine's commands. Its text names its own keywords and default
  // ("Specify next point or [Undo/Close]:", "Replace it? [Yes/No] <No>:"), so it is shown as it
  // stands, escaped, in bold on a line of its own: no options line. A default that the text
  // cannot name (the file name a file prompt suggests) is shown in the default block. A question
  // without text (a command's silent argument) shows nothing. Whether or not the question ends
  // in a blank, one blank follows it, so that what the user types never runs into it.
  static QString EnginePrompt(const QString& prompt, const QString& unnamedDefault = QString());

private:
  QString OptionsLine(bool withBlank) const;
  static QString DefaultBlock(const QString& value);
  QString WithDefault(const QString& prompt, const QString& value, bool pointOptions = false) const;
  QString WithDefaultAndNote(const QString& prompt, const QString& value, const QString& note) const;
  const CFxKeywordsResolver& m_keywords;
  QString m_defaultKeyword;
  CFxUnitsFormatter m_formatter;
};
