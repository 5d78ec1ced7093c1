#pragma once
// CFxMlineGeometry: where the lines of a multiline lie. Its multiline style gives the elements
// (each an offset from the path, a colour and a linetype), the caps, the miters and the fill;
// the multiline gives its path, whether it is closed, its scale and its justification.
//
// Offsets are to the left of the path's direction. At each inner vertex an element turns on the
// bisector of its two segments (the miter), at the ends of an open multiline on the line at the
// style's start and end angles to its first and last segments; the distance along a miter is
// stretched so that every segment of an element keeps its offset from its segment of the path.
#include "OdDbObjectId.h"

#include <QPointF>
#include <QString>

#include <vector>

struct CFxMlineStyle
{
  // The most elements a style gives; the rest of a longer list is not drawn.
  static constexpr int kMaxElements = 16;
  enum Flags
  {
    kFill = 1,
    kMiters = 2,
    kStartLine = 16,
    kStartInnerArcs = 32,
    kStartRound = 64,
    kEndLine = 256,
    kEndInnerArcs = 512,
    kEndRound = 1024
  };
  struct Element
  {
    double offset = 0.0;
    int color = 256;    // colour index: 256 the layer's, 0 the multiline's own
    QString linetype;   // "BYLAYER", "BYBLOCK" (the multiline's own) or a linetype's name
  };
  std::vector<Element> elements;
  int flags = 0;
  int fillColor = 256;
  double startAngle = 1.5707963267948966;   // radians
  double endAngle = 1.5707963267948966;

  // The style of an object of the drawing's multiline styles, read from its tags; the two
  // elements at +0.5 and -0.5 of a standard style when the object is none (or gives no element).
  static CFxMlineStyle Read(const OdDbObjectId& style);
};

struct CFxMlineGeometry
{
  // lines[e][v]: the point of element e (in the style's order) at vertex v of the path. Empty
  // when the path has fewer than two distinct points.
  std::vector<std::vector<QPointF>> lines;
  bool closed = false;
  // Element indexes from the least offset (rightmost) to the greatest (leftmost).
  std::vector<int> byOffset;
  // Unit directions of the first and the last segment of the path, which the caps face away from.
  QPointF startDir, endDir;

  // The path in the multiline's plane; non-finite points and repeated points are left out.
  static CFxMlineGeometry Lay(const std::vector<QPointF>& path, bool closed, const CFxMlineStyle& style, double scale,
                              int justification);
};
