#pragma once
// CFxBlockClipRegion: what shows of the graphics of clipped block references (XCLIP): the
// boundaries of the clips in force, in world x and y, each keeping what lies inside it (or,
// inverted, what lies outside). A nested clipped reference adds its boundary to its parents':
// a point shows when every boundary in force lets it show. Boundaries are closed polygons read
// by the even-odd rule; a point on a boundary counts as inside.
//
// The graphics builder passes every run of a clipped reference through the region: curves are
// cut where they cross a boundary, filled areas are intersected with it, single points and
// texts are kept when they show whole.
//
// A boundary of many vertices has its sides in an index of their boxes, so that a point or a
// segment is tested against the few sides near it: a boundary of a hundred thousand points
// costs about the logarithm of its size per segment cut, not its size.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <vector>

class CFxBlockClipRegion
{
public:
  // Boundaries of more vertices than this have their sides indexed.
  static const std::size_t kIndexAbove = 32;

  // A boundary as pushed, with the index of its sides: the copies of an array of clipped
  // references share their first copy's, moved.
  struct Shape;
  using Boundary = std::shared_ptr<const Shape>;

  bool IsEmpty() const { return m_clips.empty(); }
  // Adds a boundary (three or more finite points) in force until the matching Pop; a boundary
  // that makes no polygon is added as one that hides everything (normal) or nothing (inverted).
  void Push(std::vector<QPointF> boundary, bool inverted);
  // Adds a boundary pushed before (Last), moved by shift.
  void Push(const Boundary& boundary, const QPointF& shift, bool inverted);
  // The boundary added last (null when none is in force).
  Boundary Last() const { return m_clips.empty() ? Boundary() : m_clips.back().shape; }
  void Pop();

  bool Shows(const QPointF& p) const;
  // The pieces of the polyline that show (each two or more points, in order).
  void ClipPolyline(const QPointF* pts, std::size_t count, bool closed, std::vector<std::vector<QPointF>>& pieces) const;
  // Whether the closed polygon shows whole: its corners show and no boundary crosses its sides.
  bool ShowsWhole(const std::vector<QPointF>& polygon) const;
  // The area (even-odd) cut to what shows.
  QPainterPath ClipArea(const QPainterPath& area) const;
  // Whether what shows is bounded (some boundary keeps its inside), and the box that holds
  // every boundary.
  bool IsBounded() const;
  QRectF Bounds() const;
  // Sides of boundaries tested since the region was made (measurements and tests).
  std::size_t SideTests() const { return m_sideTests; }

private:
  struct SideIndex;
  struct Clip
  {
    Boundary shape;
    QPointF shift;   // where its shape is moved to (its points plus shift)
    bool inverted = false;
  };
  // Calls side(i) for every side of the clip whose box may meet the box given (all sides of an
  // unindexed boundary).
  // Calls side(i) for every side of an unindexed boundary; false for an indexed one.
  template <typename Side> bool ForAllSides(const Clip& clip, Side& side) const;
  template <typename Side> void ForSidesNear(const Clip& clip, const QRectF& box, Side&& side) const;
  // The same for the sides that may meet the segment.
  template <typename Side> void ForSidesAlong(const Clip& clip, const QPointF& from, const QPointF& to, Side&& side) const;
  bool Inside(const Clip& clip, const QPointF& p) const;
  void Crossings(const QPointF& a, const QPointF& b, const Clip& clip, std::vector<double>& ts) const;
  std::vector<Clip> m_clips;
  mutable std::size_t m_sideTests = 0;
};
