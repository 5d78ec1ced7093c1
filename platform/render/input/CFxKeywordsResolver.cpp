/*
 * Matches typed answers against a prompt's keywords and builds the texts that show those keywords.
 * Two parallel lists hold a global name, expected with a leading underscore, and a local name for
 * each keyword, so one index addresses both. The SetKeywords overloads fill the lists; matching,
 * abbreviations and prompt texts read them. A name may carry a second spelling after a comma,
 * which is accepted as input but cut off for display.
 */
#include "CFxKeywordsResolver.h"

#include <QCoreApplication>

void CFxKeywordsResolver::SetKeywords(const CFxKeywordArray& keywords)
{
  // Every prompt sets its keywords and every prompt's end sets those of the prompt before: the
  // lists are made again only when they change.
  bool same = m_globals.size() == keywords.size();
  for (int i = 0; same && i < keywords.size(); ++i) {
    const QString& local = keywords.local(i);
    // An empty local name was stored as the global name without its first character, so it is
    // derived the same way here; compared as empty, it would force a rebuild each time.
    same = m_globals.at(i) == keywords.global(i) &&
           (local.isEmpty() ? QStringView(m_locals.at(i)) == QStringView(keywords.global(i)).mid(1) : m_locals.at(i) == local);
  }
  if (same)
    return;
  m_globals.clear();
  m_locals.clear();
  for (int i = 0; i < keywords.size(); ++i) {
    m_globals << keywords.global(i);
    m_locals << (keywords.local(i).isEmpty() ? keywords.global(i).mid(1) : keywords.local(i));
  }
}

void CFxKeywordsResolver::SetKeywords(const QStringList& globals, const QStringList& locals)
{
  m_globals.clear();
  m_locals.clear();
  // The shorter list is filled up from the other: globals "Close" with locals "Fermer", "Annuler"
  // give _Close/Fermer and _Annuler/Annuler.
  const int n = int(std::max(globals.size(), locals.size()));
  for (int i = 0; i < n; ++i) {
    QString g = i < globals.size() ? globals[i] : QLatin1Char('_') + locals[i];
    if (!g.startsWith(QLatin1Char('_')))
      g.prepend(QLatin1Char('_'));
    m_globals << g;
    m_locals << (i < locals.size() ? locals[i] : g.mid(1));
  }
}

QString CFxKeywordsResolver::DisplayName(const QString& name)
{
  const int comma = int(name.indexOf(QLatin1Char(',')));
  return comma < 0 ? name : name.left(comma);
}

bool CFxKeywordsResolver::Abbreviates(const QString& text, const QString& name)
{
  if (text.isEmpty())
    return false;
  const qsizetype comma = name.indexOf(QLatin1Char(','));
  const QStringView full = comma < 0 ? QStringView(name) : QStringView(name).left(comma);
  // The spelling after the comma must be typed whole, in either case: "eXit,X" accepts "x",
  // although that is no prefix of "eXit".
  if (comma >= 0 && QStringView(text).compare(QStringView(name).mid(comma + 1), Qt::CaseInsensitive) == 0)
    return true;
  if (!full.startsWith(text, Qt::CaseInsensitive))
    return false;
  // The leading capitals (and the dots and digits among them) are the shortest form; a name
  // without capitals must be typed whole.
  int minimum = 0;
  while (minimum < full.size() && !full[minimum].isLower())
    ++minimum;
  if (minimum == 0)
    minimum = int(full.size());
  // "LType" has a minimum of 2: "lt" and "ltyp" match, "l" does not.
  return text.size() >= minimum;
}

// A leading underscore in the answer selects the global names, otherwise the local ones are
// searched. With no match or several, global keeps the caller's value, so callers must look at
// indices.
void CFxKeywordsResolver::FindKeyword(const QString& answer, QString& global, std::vector<int>& indices) const
{
  indices.clear();
  const QString text = answer.trimmed();
  if (text.isEmpty())
    return;
  const bool asGlobal = text.startsWith(QLatin1Char('_'));
  const QString typed = asGlobal ? text.mid(1) : text;
  std::vector<int> exact;
  for (int i = 0; i < m_globals.size(); ++i) {
    const QString name = asGlobal ? m_globals[i].mid(1) : m_locals[i];
    if (DisplayName(name).compare(typed, Qt::CaseInsensitive) == 0)
      exact.push_back(i);
    if (Abbreviates(typed, name))
      indices.push_back(i);
  }
  // A name typed in full beats longer names it abbreviates: with "Line" and "LineType", "line"
  // matches both but yields Line.
  if (exact.size() == 1)
    indices = exact;
  if (indices.size() == 1)
    global = m_globals[indices.front()];
}

QStringList CFxKeywordsResolver::GetAbbreviations() const
{
  QStringList abbreviations;
  for (int i = 0; i < m_globals.size(); ++i) {
    const QString name = DisplayName(m_globals[i].startsWith(QLatin1Char('_')) ? m_globals[i].mid(1) : m_globals[i]);
    int capitals = 0;
    while (capitals < name.size() && !name[capitals].isLower())
      ++capitals;
    const QString shortest = QLatin1Char('_') + name.left(capitals > 0 ? capitals : name.size());
    QString global;
    std::vector<int> indices;
    FindKeyword(shortest, global, indices);
    // The short form is tried through FindKeyword and kept only if it leads back to this keyword:
    // "_Close" and "_Copy" both shorten to "_C", so both stay whole, while "_Undo" becomes "_U".
    abbreviations << (indices.size() == 1 && indices.front() == i ? shortest : QLatin1Char('_') + name);
  }
  return abbreviations;
}

QString CFxKeywordsResolver::Shown(int i, const QString& defaultKeyword) const
{
  // Escaped before the underline tags are added, so that characters such as "<" in a name don't
  // act as markup.
  const QString name = DisplayName(m_locals[i]).toHtmlEscaped();
  const bool isDefault = !defaultKeyword.isEmpty()
      && (defaultKeyword.compare(m_globals[i], Qt::CaseInsensitive) == 0
          || defaultKeyword.compare(DisplayName(m_locals[i]), Qt::CaseInsensitive) == 0);
  return isDefault ? QStringLiteral("<u>%1</u>").arg(name) : name;
}

QString CFxKeywordsResolver::GetKeywordsPrompt(const QString& defaultKeyword) const
{
  if (m_globals.isEmpty())
    return QString();
  QStringList shown;
  for (int i = 0; i < m_globals.size(); ++i)
    shown << Shown(i, defaultKeyword);
  return QLatin1Char('[') + shown.join(QLatin1Char('/')) + QLatin1Char(']');
}

QString CFxKeywordsResolver::GetKeywordsPromptInclOr(const QString& defaultKeyword) const
{
  QStringList shown;
  for (int i = 0; i < m_globals.size(); ++i)
    shown << Shown(i, defaultKeyword);
  // Also keeps takeLast below from running on an empty list.
  if (shown.size() < 2)
    return shown.join(QString());
  const QString last = shown.takeLast();
  return shown.join(QStringLiteral(", ")) + QLatin1Char(' ')
         + QCoreApplication::translate("CFxKeywordsResolver", "or") + QLatin1Char(' ') + last;
}

// Reads the last bracketed group: "Next point or [Close/Undo]:" gives _Close/Close and _Undo/Undo.
// Words with an inner space are skipped, and without a bracket pair the result is empty.
CFxKeywordArray CFxKeywordsResolver::GetKeywordsFromPrompt(const QString& prompt)
{
  CFxKeywordArray out;
  const int close = prompt.lastIndexOf(QLatin1Char(']'));
  const int open = close > 0 ? prompt.lastIndexOf(QLatin1Char('['), close) : -1;
  if (open < 0)
    return out;
  for (const QString& word : prompt.mid(open + 1, close - open - 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const QString name = word.trimmed();
    if (!name.isEmpty() && !name.contains(QLatin1Char(' ')))
      out.push_back(QLatin1Char('_') + name, name);
  }
  return out;
}
