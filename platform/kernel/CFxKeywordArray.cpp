/*
 * Splits a prompt's keyword string into pairs of global and local names, and finds a pair by its
 * global name.
 */
#include "CFxKeywordArray.h"

#include <QStringList>

int CFxKeywordArray::indexOfGlobal(const QString& text) const
{
  for (int i = 0; i < size(); ++i)
    if (global(i).compare(text, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int CFxKeywordArray::ParseKeywordList(const QString& keywords, CFxKeywordArray& out)
{
  if (keywords.isEmpty())
    return 5100;
  out.clear();
  const int underscore = int(keywords.indexOf(QLatin1Char('_')));
  if (underscore < 0) {
    for (const QString& w : keywords.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      out.push_back(QLatin1Char('_') + w, w);
    return 5100;
  }
  // The first underscore divides the halves: "Window Crossing _Window Crossing" gives ("_Window",
  // "Window") and ("_Crossing", "Crossing"), the underscore being put back before each global
  // name.
  const QStringList locals = keywords.left(underscore).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QStringList globals = keywords.mid(underscore + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (locals.size() != globals.size())
    return -5001;
  for (int i = 0; i < locals.size(); ++i)
    out.push_back(QLatin1Char('_') + globals[i], locals[i]);
  return 5100;
}
