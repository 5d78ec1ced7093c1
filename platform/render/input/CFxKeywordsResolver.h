#pragma once
// CFxKeywordsResolver: the keywords of the prompt in progress and the matching of a typed answer
// against them. Capital letters at the front of a name are its shortest accepted abbreviation
// ("WPolygon" is taken as "wp", "wpol" or "wpolygon"); a name "Name,AB" is shown as "Name" and
// also taken as "ab". A local name matches as typed; a global name matches with its "_" in
// front ("_window", "_W").
#include <QString>
#include <QStringList>
#include <vector>
#include "CFxKeywordArray.h"

class CFxKeywordsResolver
{
public:
  void SetKeywords(const CFxKeywordArray& keywords);
  // Globals (with their "_") and locals, in the same order; a shorter list is padded with the
  // other list's names.
  void SetKeywords(const QStringList& globals, const QStringList& locals);
  const QStringList& GetKeywords() const { return m_globals; }
  const QStringList& GetKeywordsLocal() const { return m_locals; }
  bool IsEmpty() const { return m_globals.isEmpty(); }

  // Matches the answer. Every matching index goes to indices; with exactly one match its global
  // name (with "_") goes to global. A full name typed exactly wins over abbreviations of others.
  void FindKeyword(const QString& answer, QString& global, std::vector<int>& indices) const;
  // For each keyword, in list order, the shortest answer that names it alone in any language: its
  // global name's leading capitals with the "_" ("_WP" for "_WPolygon"), or the whole global name
  // when those name another keyword too.
  QStringList GetAbbreviations() const;

  // The keywords as the prompt shows them, HTML-escaped, the default one in bold:
  // "[Window/Crossing]"; the other form joins them with "or": "Window or Crossing".
  QString GetKeywordsPrompt(const QString& defaultKeyword) const;
  QString GetKeywordsPromptInclOr(const QString& defaultKeyword) const;

  // The keywords a prompt text names itself in its last "[A/B/C]" (each as its own global name
  // with a "_"); none when it names none.
  static CFxKeywordArray GetKeywordsFromPrompt(const QString& prompt);

  // The shown form of a name ("Name,AB" -> "Name") and whether text abbreviates the name.
  static QString DisplayName(const QString& name);
  static bool Abbreviates(const QString& text, const QString& name);

private:
  QString Shown(int i, const QString& defaultKeyword) const;
  QStringList m_globals;
  QStringList m_locals;
};
