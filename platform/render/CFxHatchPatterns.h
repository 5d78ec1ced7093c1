#pragma once
// CFxHatchPatterns: the program's own table of the common ANSI and ISO hatch patterns, by name
// (case does not matter). Each pattern is a set of line families: the angle of its lines, a
// point one of them passes through, the step from one line to the next (along the line, then
// across it) and its dashes (positive drawn, negative gaps, 0 dots), all at scale 1 and angle 0
// of the hatch.
#include <QString>
#include <QStringList>
#include <vector>

class CFxHatchPatterns
{
public:
  struct Family
  {
    double angle = 0.0;        // degrees
    double x = 0.0, y = 0.0;   // a point on one of its lines
    double along = 0.0, across = 0.0;
    std::vector<double> dashes;
  };

  // The pattern's families; false when the table has no pattern of that name.
  static bool Find(const QString& name, std::vector<Family>& families);
  static QStringList Names();
};
