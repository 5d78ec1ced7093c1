/*
 * Tests a text against comma-separated wildcard alternatives. odutWcMatch cuts the pattern into
 * pieces and strips a leading '~'; MatchAlternative walks text and piece together, asking MatchOne
 * about each single character. Once one alternative holds, the later ones are no longer tested.
 */
#include "OdUtilWcMatch.h"

namespace {

// Matches one pattern element at p against c; advances p past the element. False at a
// malformed class.
bool MatchOne(const QString& pattern, qsizetype& p, QChar c)
{
  const QChar e = pattern[p];
  // A backquote that ends the pattern has nothing to escape and is compared as itself.
  if (e == QLatin1Char('`') && p + 1 < pattern.size()) {
    p += 2;
    return pattern[p - 1] == c;
  }
  if (e == QLatin1Char('#')) {
    ++p;
    return c.isDigit();
  }
  if (e == QLatin1Char('@')) {
    ++p;
    return c.isLetter();
  }
  if (e == QLatin1Char('.')) {
    ++p;
    return !c.isLetterOrNumber();
  }
  if (e == QLatin1Char('?')) {
    ++p;
    return true;
  }
  if (e == QLatin1Char('[')) {
    qsizetype q = p + 1;
    bool negate = false;
    if (q < pattern.size() && pattern[q] == QLatin1Char('~')) {
      negate = true;
      ++q;
    }
    bool found = false;
    bool first = true;
    // A ']' in first place is a member, not the end: "[]a]" accepts ']' or 'a'.
    while (q < pattern.size() && (first || pattern[q] != QLatin1Char(']'))) {
      first = false;
      QChar lo = pattern[q];
      // A '-' just before the closing bracket is no range: "[a-]" accepts 'a' or '-'.
      if (q + 2 < pattern.size() && pattern[q + 1] == QLatin1Char('-') && pattern[q + 2] != QLatin1Char(']')) {
        if (c >= lo && c <= pattern[q + 2])
          found = true;
        q += 3;
      } else {
        if (c == lo)
          found = true;
        ++q;
      }
    }
    if (q >= pattern.size()) {
      // No closing bracket: the '[' stands for itself.
      ++p;
      return c == QLatin1Char('[');
    }
    p = q + 1;
    return found != negate;
  }
  ++p;
  return e == c;
}

bool MatchAlternative(const QString& text, const QString& pattern)
{
  qsizetype t = 0;
  qsizetype p = 0;
  qsizetype starP = -1;
  qsizetype starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
      starP = ++p;
      starT = t;
      continue;
    }
    qsizetype next = p;
    if (p < pattern.size() && MatchOne(pattern, next, text[t])) {
      p = next;
      ++t;
      continue;
    }
    if (starP < 0)
      return false;
    // The latest '*' takes one more character and matching resumes behind it. With "aab" and
    // "*ab", 'b' fails on the second 'a', the star takes the first 'a', and "ab" then fits.
    p = starP;
    t = ++starT;
  }
  // With the text used up, only stars may remain, as they also match nothing.
  while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
    ++p;
  return p == pattern.size();
}

} // namespace

bool odutWcMatch(const OdString& text, const OdString& patternText)
{
  const QString subject = text.qstr();
  const QString all = patternText.qstr();
  // Split at commas that are not escaped.
  QString current;
  bool any = false;
  auto test = [&](QString alternative) {
    bool negate = false;
    // A lone '~' is an ordinary character.
    if (alternative.startsWith(QLatin1Char('~')) && alternative.size() > 1) {
      negate = true;
      alternative.remove(0, 1);
    }
    return MatchAlternative(subject, alternative) != negate;
  };
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all[i] == QLatin1Char('`') && i + 1 < all.size()) {
      // The backquote is kept for MatchOne, so "a`,b" stays one alternative that matches "a,b".
      current += all[i];
      current += all[++i];
    } else if (all[i] == QLatin1Char(',')) {
      any = any || test(current);
      current.clear();
    } else {
      current += all[i];
    }
  }
  // The last piece has no comma behind it; an empty pattern is tested here as one empty
  // alternative.
  return any || test(current);
}
