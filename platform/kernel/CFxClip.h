#pragma once
// CFxClip: clipping for what trackers draw over a view.
#include <QLineF>
#include <QRectF>

class CFxClip
{
public:
  // Cuts the line to the rectangle (its edges count as inside); false, and the line unchanged,
  // when no part of it lies in the rectangle or a coordinate is not finite.
  static bool GetClippedLine(QLineF& line, const QRectF& rect);
};
