#pragma once
// CFxEntityGraphics: what the scene keeps of one entity to draw it without opening it again:
// its geometry in world x and y, in runs of one pen each, and its box. Made by
// CFxGraphicsBuilder whenever the entity changes; the scene stores it in its space's shared
// arrays, and CFxScenePainter paints it from there.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class CFxEntityGraphics
{
public:
  enum Kind : std::uint8_t
  {
    kPolyline,    // points[start .. start+count) joined
    kClosed,      // the same, last point joined to the first
    kFilled,      // a filled polygon (wide polyline segments, solid dots)
    kSegments,    // pairs of points, each a separate segment (dashed lines)
    kArc,         // points: centre, first axis, second axis, (start, end) parameters;
                  // p(t) = centre + cos t * first + sin t * second, flattened for the pixel size
    kPoints,      // single points
    kRay,         // points: base, direction; drawn from the base to the edge of the view
    kXline,       // points: base, direction; drawn across the whole view
    kText,        // texts[start]
    kFill,        // loops filled by the even-odd rule, each loop ended by a point of NaNs
    kMask,        // the same, filled with the background (wipeouts)
    kGradient,    // points: the gradient's axis from, to, (second colour, shape); then loops as kFill
    kPointMark    // a point drawn as the drawing's point style (PDMODE, PDSIZE) says
  };
  // Shapes of a gradient fill (kGradient).
  enum GradientShape : std::uint8_t
  {
    kLinear = 0,     // first colour at the axis' start, second at its end
    kCylinder = 1,   // second colour along the middle of the axis, first at both ends
    kSpherical = 2   // first colour at the axis' start (the centre), second at its end
  };
  enum Flags : std::uint8_t
  {
    kColorByLayer = 1,       // colour of the run's layer, else rgb
    kLineWeightByLayer = 2   // lineweight of the run's layer, else lineWeight
  };
  struct Run
  {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    std::uint16_t layer = 0;        // index in the scene's layer table
    Kind kind = kPolyline;
    std::uint8_t flags = 0;
    std::uint32_t rgb = 0xFFFFFF;
    std::int16_t lineWeight = -3;   // hundredths of a millimetre; negative: the default
  };
  struct Text
  {
    QString text;
    QString family;
    // From text units (height 1, baseline at y 0, left at x 0) to world: m11 m12 m21 m22 dx dy.
    double toWorld[6] = { 1, 0, 0, 1, 0, 0 };
    QTransform ToWorld() const { return QTransform(toWorld[0], toWorld[1], toWorld[2], toWorld[3], toWorld[4], toWorld[5]); }
    void SetToWorld(const QTransform& t)
    {
      const double m[6] = { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() };
      std::copy(m, m + 6, toWorld);
    }
    double height = 1.0;  // world height, for the choice of drawing it as a bar when small
    double width = 0.0;   // advance in text units
  };

  // A viewport of a sheet: where on the sheet it shows which part of model space.
  struct Viewport
  {
    QRectF paperRect;        // on the sheet (paper units)
    int number = 0;          // its number (CVPORT names the active one)
    QPointF viewCenter;      // model point shown in its centre
    double viewHeight = 1.0; // model height shown
    double twist = 0.0;      // radians
    bool on = true;
    std::vector<std::uint16_t> frozen;   // layers frozen in this viewport (scene layer indexes)
    std::vector<QPointF> clip;           // its clipping outline on the sheet; empty: its box
  };

  std::vector<Run> runs;
  std::vector<QPointF> points;
  std::vector<Text> texts;
  QRectF box;              // world box; null when the entity draws nothing
  bool unbounded = false;  // has rays or construction lines (the box holds only their base)
  bool incomplete = false; // its block walk stopped at a limit
  bool hasBlock = false;   // a block reference: built again when a block or layer changes
  bool isViewport = false; // viewport holds where it shows model space
  Viewport viewport;

  bool IsEmpty() const { return runs.empty(); }
};
