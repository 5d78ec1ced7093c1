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
#include <cmath>
#include <cstdint>
#include <cstring>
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
    kPointMark,   // a point drawn as the drawing's point style (PDMODE, PDSIZE) says
    kCircleArc,   // a kArc whose axes are (radius, 0) and (0, radius): points: centre,
                  // (radius, start), (end, 0)
    kCircle,      // the same over a whole turn: centre, (radius, start); the end is start + kTurn
    kBulged,      // a polyline with arc segments kept as its vertices and bulges, drawn as the
                  // kPolyline or kClosed run that FlattenBulged gives: points: (vertex count,
                  // 1 when closed else 0), the vertices, then the segments' bulges two to a point
    kReference,   // a block reference drawn through its block's display list (CFxBlockGraphics):
                  // points: (m11, m12), (m21, m22), (dx, dy) from the block to here, (serial, 0);
                  // its pen is the reference's and is not drawn
    kPicture      // a rendered page (a PDF underlay's) drawn from the picture store
                  // (CFxUnderlayPages): points: (m11, m12), (m21, m22), (dx, dy) from its pixels
                  // to here, (serial, 0); its pen is not drawn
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
    kLineWeightByLayer = 2,  // lineweight of the run's layer, else lineWeight
    kUnderlayFrame = 4       // the frame of an underlay: drawn as PDFFRAME says (picks find it always)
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
  // A whole turn in radians (the end of a kCircle from its start).
  static constexpr double kTurn = 6.28318530717958647692;
  // The centre, axes and parameters of an arc run as kArc stores them.
  struct Arc
  {
    QPointF centre, first, second;
    double start = 0.0, end = 0.0;
  };
  // The arc of a run of kind kArc, kCircleArc or kCircle from its points; false for other kinds
  // and for too few points.
  static bool ArcOf(const Run& run, const QPointF* points, Arc& arc);
  // The kind and points that store an arc: the shorter kinds where they give back the very same
  // numbers, else kArc's four points.
  static Kind StoreArc(const Arc& arc, QPointF* points, std::uint32_t& count);
  // The transformation and list serial of a kReference run; false for other runs and for points
  // that hold none.
  static bool ReferenceOf(const Run& run, const QPointF* points, QTransform& toParent, std::uint32_t& serial)
  {
    if (run.kind != kReference || run.count != 4)
      return false;
    const double s = points[3].x();
    if (!(s >= 1.0 && s < 4294967296.0))
      return false;
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y()))
        return false;
    toParent = QTransform(points[0].x(), points[0].y(), points[1].x(), points[1].y(), points[2].x(), points[2].y());
    serial = std::uint32_t(s);
    return true;
  }
  // The transformation and picture serial of a kPicture run; false for other runs and for
  // points that hold none.
  static bool PictureOf(const Run& run, const QPointF* points, QTransform& toParent, std::uint32_t& serial)
  {
    if (run.kind != kPicture || run.count != 4)
      return false;
    Run asReference = run;
    asReference.kind = kReference;
    return ReferenceOf(asReference, points, toParent, serial);
  }
  // Points per radian of an arc segment of a polyline (at least two, at most 256 a segment).
  static constexpr double kBulgePointsPerRadian = 8.0;
  // The points of the arc from a to b whose bulge (the tangent of a quarter of its angle) is
  // given, without a and b, each handed to point(x, y); none when the segment is straight.
  template <typename PointTo> static void BulgePoints(double ax, double ay, double bx, double by, double bulge, PointTo&& point);
  // The kBulged run's kPolyline or kClosed run (flat) of the points it stands for (out, from
  // index 0); false when its points do not hold a polyline.
  static bool FlattenBulged(const Run& run, const QPointF* points, std::vector<QPointF>& out, Run& flat);
  // The points a polyline of count vertices is kept in as a kBulged run.
  static std::size_t BulgedCount(std::size_t count, bool closed)
  {
    const std::size_t segments = closed ? count : count - 1;
    return 1 + count + (segments + 1) / 2;
  }

  struct Text
  {
    QString text;
    // The style's font name by its number (CFxTextShapes::FamilyName): a text holds no string
    // of it.
    std::uint32_t family = 0;
    // From text units (height 1, baseline at y 0, left at x 0) to world: m11 m12 m21 m22 dx dy.
    double toWorld[6] = { 1, 0, 0, 1, 0, 0 };
    QTransform ToWorld() const { return QTransform(toWorld[0], toWorld[1], toWorld[2], toWorld[3], toWorld[4], toWorld[5]); }
    void SetToWorld(const QTransform& t)
    {
      const double m[6] = { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() };
      std::copy(m, m + 6, toWorld);
    }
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

    // From model space to the sheet as this viewport shows it (its view centre at its centre,
    // its view height over its height, turned by its twist); false when its view height or box
    // gives no usable scale.
    bool ModelToPaper(QTransform& out) const
    {
      const double scale = paperRect.height() / viewHeight;
      if (!std::isfinite(scale) || !(scale > 0.0) || !std::isfinite(twist))
        return false;
      QTransform t;
      t.translate(paperRect.center().x(), paperRect.center().y());
      t.rotateRadians(-twist);
      t.scale(scale, scale);
      t.translate(-viewCenter.x(), -viewCenter.y());
      out = t;
      return true;
    }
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

inline bool CFxEntityGraphics::ArcOf(const Run& run, const QPointF* p, Arc& arc)
{
  switch (run.kind)
  {
  case kArc:
    if (run.count < 4)
      return false;
    arc = { p[0], p[1], p[2], p[3].x(), p[3].y() };
    return true;
  case kCircleArc:
    if (run.count < 3)
      return false;
    arc = { p[0], QPointF(p[1].x(), 0.0), QPointF(0.0, p[1].x()), p[1].y(), p[2].x() };
    return true;
  case kCircle:
    if (run.count < 2)
      return false;
    arc = { p[0], QPointF(p[1].x(), 0.0), QPointF(0.0, p[1].x()), p[1].y(), p[1].y() + kTurn };
    return true;
  default:
    return false;
  }
}

template <typename PointTo>
void CFxEntityGraphics::BulgePoints(double ax, double ay, double bx, double by, double bulge, PointTo&& point)
{
  if (!std::isfinite(bulge) || std::fabs(bulge) < 1e-12)
    return;
  const double theta = 4.0 * std::atan(bulge);
  const double dx = bx - ax, dy = by - ay;
  const double chord = std::hypot(dx, dy);
  if (chord < 1e-300)
    return;
  const double radius = chord / (2.0 * std::sin(std::fabs(theta) / 2.0));
  const double sagittaToCentre = radius * std::cos(std::fabs(theta) / 2.0);
  const double mx = (ax + bx) / 2.0, my = (ay + by) / 2.0;
  const double nx = -dy / chord, ny = dx / chord;   // left of a->b
  const double side = bulge > 0 ? 1.0 : -1.0;
  // For a bulge below 1 the centre lies on the left for positive bulges (and right for negative);
  // above 1 (more than half a circle) the sign of the distance flips with the cosine.
  const double cx = mx + side * nx * sagittaToCentre, cy = my + side * ny * sagittaToCentre;
  const double start = std::atan2(ay - cy, ax - cx);
  const int n = std::clamp(int(std::ceil(std::fabs(theta) * kBulgePointsPerRadian)), 2, 256);
  for (int i = 1; i < n; ++i)
  {
    const double t = start + theta * i / n;
    point(cx + radius * std::cos(t), cy + radius * std::sin(t));
  }
}

inline bool CFxEntityGraphics::FlattenBulged(const Run& run, const QPointF* p, std::vector<QPointF>& out, Run& flat)
{
  out.clear();
  if (run.kind != kBulged || run.count < 4)
    return false;
  const double vertices = p[0].x();
  if (!(vertices >= 2.0 && vertices < double(run.count)) || vertices != std::floor(vertices))
    return false;
  const std::size_t count = std::size_t(vertices);
  const bool closed = p[0].y() != 0.0;
  if (BulgedCount(count, closed) != run.count)
    return false;
  const QPointF* v = p + 1;
  const QPointF* bulges = v + count;
  const std::size_t segments = closed ? count : count - 1;
  // As the builder flattens a polyline: the first vertex, each segment's arc and end, the first
  // vertex not repeated at the end of a closed one.
  out.push_back(v[0]);
  for (std::size_t i = 0; i < segments; ++i)
  {
    const QPointF& a = v[i];
    const QPointF& b = v[(i + 1) % count];
    const double bulge = i % 2 == 0 ? bulges[i / 2].x() : bulges[i / 2].y();
    BulgePoints(a.x(), a.y(), b.x(), b.y(), bulge, [&out](double x, double y) { out.emplace_back(x, y); });
    out.push_back(b);
  }
  if (closed && out.size() > 1)
    out.pop_back();
  flat = run;
  flat.kind = closed ? kClosed : kPolyline;
  flat.start = 0;
  flat.count = std::uint32_t(out.size());
  return true;
}

inline CFxEntityGraphics::Kind CFxEntityGraphics::StoreArc(const Arc& arc, QPointF* p, std::uint32_t& count)
{
  // The same bits, so that a positive zero is not taken for a negative one.
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const double radius = arc.first.x();
  p[0] = arc.centre;
  if (same(arc.first.y(), 0.0) && same(arc.second.x(), 0.0) && same(arc.second.y(), radius))
  {
    p[1] = QPointF(radius, arc.start);
    if (same(arc.start + kTurn, arc.end))
    {
      count = 2;
      return kCircle;
    }
    p[2] = QPointF(arc.end, 0.0);
    count = 3;
    return kCircleArc;
  }
  p[1] = arc.first;
  p[2] = arc.second;
  p[3] = QPointF(arc.start, arc.end);
  count = 4;
  return kArc;
}
