/*
 * Parses compact text definitions of hatch patterns into lists of line families and looks them up
 * by name. The text is read once, on the first call that needs it, into a hash that then stays
 * unchanged for the life of the program. Both public methods go through that hash, whose keys are
 * trimmed and in upper case, so a name must be brought to the same form before it is looked up.
 * Callers get copies and can change them freely.
 */
#include "CFxHatchPatterns.h"

#include <QHash>

namespace {
// name, then its families separated by '|': angle, x, y, along, across[, dashes...]
const char* const kPatterns[] = {
  "ANSI31 = 45, 0,0, 0,3.175",
  "ANSI32 = 45, 0,0, 0,9.525 | 45, 4.49013,0, 0,9.525",
  "ANSI33 = 45, 0,0, 0,6.35 | 45, 4.49013,0, 0,6.35, 3.175,-1.5875",
  "ANSI34 = 45, 0,0, 0,19.05 | 45, 4.49013,0, 0,19.05 | 45, 8.98026,0, 0,19.05 | 45, 13.4704,0, 0,19.05",
  "ANSI35 = 45, 0,0, 0,6.35 | 45, 4.49013,0, 0,6.35, 7.9375,-1.5875,0,-1.5875",
  "ANSI36 = 45, 0,0, 5.55625,3.175, 7.9375,-1.5875,0,-1.5875",
  "ANSI37 = 45, 0,0, 0,3.175 | 135, 0,0, 0,3.175",
  "ANSI38 = 45, 0,0, 0,3.175 | 135, 0,0, 6.35,3.175, 7.9375,-4.7625",
  "LINE = 0, 0,0, 0,3.175",
  "NET = 0, 0,0, 0,3.175 | 90, 0,0, 0,3.175",
  "NET3 = 0, 0,0, 0,3.175 | 60, 0,0, 0,3.175 | 120, 0,0, 0,3.175",
  "DASH = 0, 0,0, 3.175,3.175, 3.175,-3.175",
  "DOTS = 0, 0,0, 0.79375,1.5875, 0,-1.5875",
  "SQUARE = 0, 0,0, 0,3.175, 3.175,-3.175 | 90, 0,0, 0,3.175, 3.175,-3.175",
  "CROSS = 0, 0,0, 6.35,6.35, 3.175,-9.525 | 90, 1.5875,-1.5875, 6.35,6.35, 3.175,-9.525",
  "BRICK = 0, 0,0, 0,6.35 | 90, 0,0, 6.35,6.35, 6.35,-6.35 | 90, 6.35,0, 6.35,6.35, -6.35,6.35",
  "ANGLE = 0, 0,0, 0,6.985, 5.08,-1.905 | 90, 0,0, 0,6.985, 5.08,-1.905",
  "EARTH = 0, 0,0, 6.35,6.35, 6.35,-6.35 | 0, 0,2.38125, 6.35,6.35, 6.35,-6.35 | 0, 0,4.7625, 6.35,6.35, 6.35,-6.35"
  " | 90, 0.79375,5.55625, 6.35,6.35, 6.35,-6.35 | 90, 3.175,5.55625, 6.35,6.35, 6.35,-6.35"
  " | 90, 5.55625,5.55625, 6.35,6.35, 6.35,-6.35",
  "HONEY = 0, 0,0, 4.7625,2.74963, 3.175,-6.35 | 120, 0,0, 4.7625,2.74963, 3.175,-6.35"
  " | 60, 0,0, 4.7625,2.74963, -6.35,3.175",
  "ZIGZAG = 0, 0,0, 3.175,3.175, 3.175,-3.175 | 90, 3.175,0, 3.175,3.175, 3.175,-3.175",
  "GRAVEL = 228.0128, 0,0, 3.175,3.175, 1.5,-8",
  "ISO02W100 = 0, 0,0, 0,5, 12,-3",
  "ISO03W100 = 0, 0,0, 0,5, 12,-18",
  "ISO04W100 = 0, 0,0, 0,5, 24,-3,0.5,-3",
  "ISO05W100 = 0, 0,0, 0,5, 24,-3,0.5,-3,0.5,-3",
  "ISO06W100 = 0, 0,0, 0,5, 24,-3,0.5,-3,0.5,-6.5 | 0, 0,0, 0,5, -34,0.5,-3",
  "ISO07W100 = 0, 0,0, 0,5, 0.5,-3",
  "ISO08W100 = 0, 0,0, 0,5, 24,-3,6,-3",
  "ISO09W100 = 0, 0,0, 0,5, 24,-3,6,-3,6,-3",
  "ISO10W100 = 0, 0,0, 0,5, 12,-3,0.5,-3",
  "ISO11W100 = 0, 0,0, 0,5, 12,-3,12,-3,0.5,-3",
  "ISO12W100 = 0, 0,0, 0,5, 12,-3,0.5,-3,0.5,-3",
  "ISO13W100 = 0, 0,0, 0,5, 12,-3,12,-3,0.5,-6.5 | 0, 0,0, 0,5, -33.5,0.5,-3",
  "ISO14W100 = 0, 0,0, 0,5, 12,-3,0.5,-3,0.5,-6.5 | 0, 0,0, 0,5, -22,0.5,-3",
  "ISO15W100 = 0, 0,0, 0,5, 12,-3,12,-3,0.5,-10 | 0, 0,0, 0,5, -33.5,0.5,-3,0.5,-3",
};

// The hash is a local static filled by a lambda, so it is built on first use and exactly once,
// even when several threads ask at the same time.
const QHash<QString, std::vector<CFxHatchPatterns::Family>>& table()
{
  static const QHash<QString, std::vector<CFxHatchPatterns::Family>> patterns = [] {
    QHash<QString, std::vector<CFxHatchPatterns::Family>> out;
    // One array element is one pattern. The longer entries span several adjacent literals that the
    // compiler joins; a comma between them would turn the continuation into an entry of its own.
    for (const char* entry : kPatterns)
    {
      const QString text = QString::fromLatin1(entry);
      const QString name = text.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
      std::vector<CFxHatchPatterns::Family> families;
      for (const QString& def : text.section(QLatin1Char('='), 1).split(QLatin1Char('|')))
      {
        const QStringList v = def.split(QLatin1Char(','));
        CFxHatchPatterns::Family f;
        f.angle = v.value(0).toDouble();
        f.x = v.value(1).toDouble();
        f.y = v.value(2).toDouble();
        f.along = v.value(3).toDouble();
        f.across = v.value(4).toDouble();
        // Whatever follows the fifth field is the dash list; without it the lines are continuous.
        // A list may open with a gap to interleave two families: in ISO06W100 both lists repeat
        // after 37.5, and the second one's 0.5 dash lies at 34, inside the gap from 31 to 37.5
        // that closes the first.
        for (int i = 5; i < v.size(); ++i)
          f.dashes.push_back(v[i].toDouble());
        families.push_back(f);
      }
      out.insert(name, families);
    }
    return out;
  }();
  return patterns;
}
} // namespace

// On failure the caller's families are left as they were; on success they are replaced, not added
// to.
bool CFxHatchPatterns::Find(const QString& name, std::vector<Family>& families)
{
  auto it = table().constFind(name.trimmed().toUpper());
  if (it == table().constEnd())
    return false;
  families = it.value();
  return true;
}

QStringList CFxHatchPatterns::Names()
{
  QStringList names = table().keys();
  // A QHash hands out its keys in no fixed order, so sorting keeps the list the same from run to
  // run.
  names.sort();
  return names;
}
