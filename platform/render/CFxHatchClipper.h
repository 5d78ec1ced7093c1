#pragma once
// CFxHatchClipper: cuts the lines of a hatch pattern to the hatch's boundary loops with the
// even-odd rule (islands stay empty), dashes included. The work is bounded: a family whose
// lines, crossings or dashes would pass the limits makes Clip fail, and the caller fills the
// area instead (a pattern that dense shows as a filled area anyway).
#include <QPointF>
#include <vector>

class CFxHatchClipper
{
public:
  static const std::size_t kMaxLines = 20000;       // lines of one family across the area
  static const std::size_t kMaxCrossings = 2000000; // boundary crossings of all families
  static const std::size_t kMaxSegments = 400000;   // segments drawn

  struct Family
  {
    QPointF base;              // a point on one of its lines (world)
    double angle = 0.0;        // radians, of its lines
    QPointF offset;            // from one line to the next (world)
    std::vector<double> dashes;
  };

  // Appends pairs of points (segments) to out; false when a limit was passed (out is then left
  // as it was) or a family has lines no distance apart.
  static bool Clip(const std::vector<std::vector<QPointF>>& loops, const std::vector<Family>& families,
                   std::vector<QPointF>& out);
};
