#pragma once
// CFxPickShape: what selection knows of one entity: its id and its outline in the drawing's XY
// plane as straight segments and circles. Picks, windows, crossings, polygons and fences are
// decided on this outline.
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <vector>
#include "OdDbObjectId.h"

class CFxPickShape
{
public:
  struct Circle { QPointF center; double radius = 0.0; };

  CFxPickShape() = default;
  explicit CFxPickShape(OdDbObjectId id) : m_id(id) {}
  void AddSegment(const QPointF& a, const QPointF& b);
  void AddCircle(const QPointF& center, double radius);
  // The whole area within the bounds belongs to the shape, not only its outline: a text's box,
  // where a pick on the glyphs takes the text.
  void SetFilled(bool filled) { m_filled = filled; }
  bool IsFilled() const { return m_filled; }

  OdDbObjectId Id() const { return m_id; }
  const QRectF& Bounds() const { return m_bounds; }
  bool IsEmpty() const { return m_segments.empty() && m_circles.empty(); }
  const std::vector<QLineF>& Segments() const { return m_segments; }
  const std::vector<Circle>& Circles() const { return m_circles; }

  // Distance from the point to the nearest part of the outline.
  double DistanceTo(const QPointF& p) const;
  // The point of the outline nearest to p, kept a hair inside a segment's ends (p itself for an
  // empty shape). A pick there takes this shape at any pick box size.
  QPointF PointOn(const QPointF& p) const;
  // The whole outline lies in the rectangle (window selection; edges count as inside).
  bool InsideRect(const QRectF& r) const;
  // Some part of the outline lies in or crosses the rectangle (crossing selection).
  bool TouchesRect(const QRectF& r) const;
  // The whole outline lies in the polygon / some part lies in or crosses it.
  bool InsidePolygon(const QPolygonF& polygon) const;
  bool TouchesPolygon(const QPolygonF& polygon) const;
  // Some part of the outline crosses the open polyline.
  bool CrossesFence(const QPolygonF& fence) const;

private:
  // The outline with circles as 64-sided polygons, for the polygon and fence tests.
  std::vector<QLineF> AsSegments() const;
  void Extend(double left, double top, double right, double bottom);
  OdDbObjectId m_id;
  std::vector<QLineF> m_segments;
  std::vector<Circle> m_circles;
  QRectF m_bounds;
  bool m_filled = false;
};
