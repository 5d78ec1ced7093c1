/*
 * Turns drawing entities into the flat outlines that selection tests picks and windows against.
 * Shown chooses the source: entities whose own geometry is exact go to FromEntity, the others to
 * FromGraphics, which reads what the view has drawn, with FromEntity as the fallback. FromEntity
 * uses ClipLine to cut endless lines down to the reach and breaks arcs into chords. Heights are
 * dropped on the way. Where no geometry can be had, the result is a shape with its id and no
 * outline, not an error.
 */
#include "CFxPickShapeBuilder.h"

#include <cmath>
#include <functional>
#include "OdDbArc.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbRay.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdGeExtents3d.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

QPointF XY(const OdGePoint3d& p)
{
  return QPointF(p.x, p.y);
}

// The arc from a to b whose included angle is 4 atan(bulge), counter-clockwise for a positive
// bulge, as eight segments; a straight segment for no bulge.
void AddBulgeSegment(CFxPickShape& shape, const QPointF& a, const QPointF& b, double bulge)
{
  if (std::fabs(bulge) < 1e-12) {
    shape.AddSegment(a, b);
    return;
  }
  // A bulge is the tangent of a quarter of the included angle: 1 gives a sweep of pi, a half
  // circle, and -1 the same run clockwise.
  const double sweep = 4.0 * std::atan(bulge);
  const QPointF chord = b - a;
  const double length = std::hypot(chord.x(), chord.y());
  // Coincident ends give no chord direction, and the divisions by length below would yield NaN.
  if (length == 0.0)
    return;
  // The chord is 2 r sin(sweep / 2) long, so a chord of 2 with bulge 1 gives a radius of 1.
  const double radius = length / (2.0 * std::sin(std::fabs(sweep) / 2.0));
  const QPointF mid = (a + b) / 2.0;
  // From the chord's middle towards the centre, on the left for a positive bulge.
  const double towards = radius * std::cos(std::fabs(sweep) / 2.0) * (bulge > 0 ? 1.0 : -1.0);
  // The unit vector to the chord's left. Beyond a sweep of pi the cosine in towards turns negative
  // and puts the centre on the chord's other side, as a major arc needs.
  const QPointF normal(-chord.y() / length, chord.x() / length);
  const QPointF centre = mid + normal * towards;
  const double start = std::atan2(a.y() - centre.y(), a.x() - centre.x());
  constexpr int kSteps = 8;
  QPointF previous = a;
  for (int i = 1; i <= kSteps; ++i) {
    const double t = start + sweep * i / kSteps;
    // The last point is b itself, so that rounding leaves no gap before the polyline's next
    // segment.
    const QPointF p = i == kSteps ? b : centre + QPointF(radius * std::cos(t), radius * std::sin(t));
    shape.AddSegment(previous, p);
    previous = p;
  }
}

}  // namespace

// Points of the line are base + t * direction. The range lo..hi of t is narrowed by the left and
// right edges, then by the other two, and what remains is the piece inside. out is written only on
// success. For base (0,5), direction (1,0) and a rectangle from (0,0) to (10,10), x limits t to
// 0..10, y adds no limit, and the piece runs from (0,5) to (10,5).
bool CFxPickShapeBuilder::ClipLine(const QPointF& base, const QPointF& direction, bool ray, const QRectF& rect,
                                   QLineF& out)
{
  const QRectF r = rect.normalized();
  if (r.isEmpty() || !std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top())
      || !std::isfinite(r.bottom()) || !std::isfinite(base.x()) || !std::isfinite(base.y())
      || !std::isfinite(direction.x()) || !std::isfinite(direction.y()) || (direction.x() == 0 && direction.y() == 0))
    return false;
  // Liang and Barsky: the parameter range of the line within each pair of edges.
  double lo = ray ? 0.0 : -INFINITY, hi = INFINITY;
  // Narrows lo..hi to the part between two parallel edges and tells whether any is left. A line
  // parallel to the edges has no crossings, so it only has to start between them.
  const auto within = [&](double d, double from, double min, double max) {
    if (d == 0)
      return from >= min && from <= max;
    double a = (min - from) / d, b = (max - from) / d;
    if (a > b)
      std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
  };
  if (!within(direction.x(), base.x(), r.left(), r.right()) || !within(direction.y(), base.y(), r.top(), r.bottom()))
    return false;
  out = QLineF(base + direction * lo, base + direction * hi);
  return true;
}

// Rays and construction lines return early, as they alone depend on reach; one running straight
// along Z has the direction (0,0) here, is refused by ClipLine and stays empty. Kinds without a
// branch of their own become their extents box. IsExact must be kept in step with these branches.
CFxPickShape CFxPickShapeBuilder::FromEntity(const OdDbObjectId& id, const OdDbEntity* entity, const QRectF& reach)
{
  CFxPickShape shape(id);
  if (!entity)
    return shape;
  const OdDbRay* ray = dynamic_cast<const OdDbRay*>(entity);
  const OdDbXline* xline = ray ? nullptr : dynamic_cast<const OdDbXline*>(entity);
  if (ray || xline) {
    const OdGePoint3d base = ray ? ray->basePoint() : xline->basePoint();
    const OdGeVector3d direction = ray ? ray->unitDir() : xline->unitDir();
    QLineF piece;
    if (!reach.isNull() && ClipLine(XY(base), QPointF(direction.x, direction.y), ray != nullptr, reach, piece))
      shape.AddSegment(piece.p1(), piece.p2());
    return shape;
  }
  if (const auto* line = dynamic_cast<const OdDbLine*>(entity)) {
    shape.AddSegment(XY(line->startPoint()), XY(line->endPoint()));
  } else if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    // fmod keeps the sign of the difference, so an arc passing angle 0 comes out negative and gets
    // a full turn added: from 5.5 to 0.5 is -5.0, then about 1.283. Equal angles become a full
    // circle.
    double sweep = std::fmod(arc->endAngle() - arc->startAngle(), kTwoPi);
    if (sweep <= 0.0)
      sweep += kTwoPi;
    // Each chord spans at most 1/64 of a turn, so a quarter turn gets 16; even the shortest arc
    // gets two.
    const int steps = std::max(2, int(std::ceil(sweep / (kTwoPi / 64.0))));
    const QPointF c = XY(arc->center());
    QPointF previous;
    for (int i = 0; i <= steps; ++i) {
      const double t = arc->startAngle() + sweep * i / steps;
      const QPointF p = c + QPointF(arc->radius() * std::cos(t), arc->radius() * std::sin(t));
      if (i > 0)
        shape.AddSegment(previous, p);
      previous = p;
    }
  } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    shape.AddCircle(XY(circle->center()), circle->radius());
  } else if (const auto* polyline = dynamic_cast<const OdDbPolyline*>(entity)) {
    const unsigned n = polyline->numVerts();
    // Four vertices give 4 segments when closed, the last one wrapping to vertex 0, and 3 when
    // open. The n > 0 test keeps the unsigned n - 1 from wrapping.
    const unsigned segments = polyline->isClosed() ? n : (n > 0 ? n - 1 : 0);
    for (unsigned i = 0; i < segments && n > 1; ++i)
      AddBulgeSegment(shape, XY(polyline->getPointAt3d(i)), XY(polyline->getPointAt3d((i + 1) % n)),
                      polyline->getBulgeAt(i));
  } else {
    OdGeExtents3d extents;
    if (entity->getGeomExtents(extents) != eOk)
      return shape;
    const QPointF lo = XY(extents.minPoint()), hi = XY(extents.maxPoint());
    // The negated form also rejects NaN coordinates, which a plain test for minimum above maximum
    // would let through.
    if (!(lo.x() <= hi.x() && lo.y() <= hi.y()))
      return shape;
    const QPointF a(lo.x(), hi.y()), b(hi.x(), lo.y());
    shape.AddSegment(lo, b);
    shape.AddSegment(b, hi);
    shape.AddSegment(hi, a);
    shape.AddSegment(a, lo);
    // A text is picked on its glyphs, which lie within its box rather than on it.
    shape.SetFilled(dynamic_cast<const OdDbText*>(entity) != nullptr);
  }
  return shape;
}

bool CFxPickShapeBuilder::IsExact(const OdDbEntity* entity)
{
  return dynamic_cast<const OdDbRay*>(entity) || dynamic_cast<const OdDbXline*>(entity)
         || dynamic_cast<const OdDbLine*>(entity) || dynamic_cast<const OdDbCircle*>(entity)
         || dynamic_cast<const OdDbArc*>(entity) || dynamic_cast<const OdDbPolyline*>(entity)
         || dynamic_cast<const OdDbText*>(entity);
}

CFxPickShape CFxPickShapeBuilder::Shown(const OdDbObjectId& id, const OdDbEntity* entity, const CFxScene::Space* space,
                                        const QRectF& reach)
{
  if (!entity)
    return CFxPickShape(id);
  if (space && !IsExact(entity))
  {
    // An index outside the records, or a record that is empty or pending, falls through to
    // FromEntity.
    const std::uint32_t record = space->RecordOf(id.stub());
    if (record < space->records.size() && !space->records[record].IsEmpty() && !space->records[record].IsPending())
    {
      CFxPickShape shape = FromGraphics(id, *space, space->records[record]);
      if (!shape.IsEmpty())
        return shape;
    }
  }
  return FromEntity(id, entity, reach);
}

CFxPickShape CFxPickShapeBuilder::FromGraphics(const OdDbObjectId& id, const CFxScene::Space& space,
                                               const CFxScene::Record& record)
{
  CFxPickShape shape(id);
  if (record.IsEmpty())
    return shape;
  std::vector<QLineF> segs;
  std::vector<QPointF> flattened;
  bool tooMany = false;
  QTransform toWorld;   // of the runs walked now (a block's list through its references)
  // Maps a segment through the current toWorld and stores it. A segment with an end that is not
  // finite is dropped alone; the one after the 4096th sets tooMany, which stops the walk at all
  // depths.
  auto add = [&](const QPointF& a0, const QPointF& b0) {
    const QPointF a = toWorld.map(a0), b = toWorld.map(b0);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
      return;
    if (segs.size() >= kMaxGraphicsSegments)
      tooMany = true;
    else
      segs.emplace_back(a, b);
  };
  // Stays true only while the runs met are text. A reference run clears it even when its block
  // holds nothing but text, so such a block is not marked as filled.
  bool textOnly = record.runCount > 0;
  // The runs of the record, and those of the block lists its references name, each through the
  // transformation to the world.
  const std::function<void(const CFxEntityGraphics::Run*, std::size_t, const QPointF*, std::size_t,
                           const CFxEntityGraphics::Text*, std::size_t, int)>
    walk = [&](const CFxEntityGraphics::Run* runs, std::size_t runCount, const QPointF* points, std::size_t pointCount,
               const CFxEntityGraphics::Text* texts, std::size_t textCount, int depth) {
      for (std::size_t k = 0; k < runCount && !tooMany; ++k)
      {
        const CFxEntityGraphics::Run& run = runs[k];
        textOnly = textOnly && run.kind == CFxEntityGraphics::kText;
        if (run.kind == CFxEntityGraphics::kText)
        {
          if (run.start >= textCount)
            continue;
          const CFxEntityGraphics::Text& t = texts[run.start];
          const QTransform m = t.ToWorld();
          const QPointF c[4] = { m.map(QPointF(0, 0)), m.map(QPointF(t.width, 0)), m.map(QPointF(t.width, 1)), m.map(QPointF(0, 1)) };
          for (int i = 0; i < 4; ++i)
            add(c[i], c[(i + 1) % 4]);
          // A pick on the glyphs is near the middle of the text.
          add(m.map(QPointF(0, 0.5)), m.map(QPointF(t.width, 0.5)));
          continue;
        }
        // A run that reaches past the point array is skipped whole, and the walk goes on with the
        // next.
        if (std::size_t(run.start) + run.count > pointCount)
          continue;
        const QPointF* p = points + run.start;
        if (run.kind == CFxEntityGraphics::kReference)
        {
          // The block's list through the reference.
          QTransform toParent;
          std::uint32_t serial = 0;
          const CFxBlockGraphics::List* list = nullptr;
          // The depth limit ends the recursion for blocks that refer to themselves.
          if (space.lists && depth < CFxGraphicsBuilder::kMaxDepth && CFxEntityGraphics::ReferenceOf(run, p, toParent, serial))
            list = space.lists->Get(serial);
          if (!list)
            continue;
          const QTransform outer = toWorld;
          // QTransform applies the left factor first. With toParent scaling by 2 and outer moving
          // by (10,0), the point (1,0) becomes (2,0), then (12,0). The add helper reads this
          // shared variable, so it must be restored after the nested walk or later runs would be
          // placed as if inside the block.
          toWorld = toParent * outer;
          const CFxEntityGraphics& g = list->graphics;
          walk(g.runs.data(), g.runs.size(), g.points.data(), g.points.size(), g.texts.data(), g.texts.size(), depth + 1);
          toWorld = outer;
          continue;
        }
        if (run.kind == CFxEntityGraphics::kBulged)
        {
          // A polyline kept with its bulges: the points they stand for.
          CFxEntityGraphics::Run flat;
          if (!CFxEntityGraphics::FlattenBulged(run, p, flattened, flat))
            continue;
          for (std::uint32_t i = 1; i < flat.count; ++i)
            add(flattened[i - 1], flattened[i]);
          if (flat.kind == CFxEntityGraphics::kClosed && flat.count > 2)
            add(flattened[flat.count - 1], flattened[0]);
          continue;
        }
        switch (run.kind)
        {
        case CFxEntityGraphics::kPolyline:
        case CFxEntityGraphics::kClosed:
        case CFxEntityGraphics::kFilled:
          for (std::uint32_t i = 1; i < run.count; ++i)
            add(p[i - 1], p[i]);
          if (run.kind != CFxEntityGraphics::kPolyline && run.count > 2)
            add(p[run.count - 1], p[0]);
          break;
        case CFxEntityGraphics::kSegments:
          for (std::uint32_t i = 0; i + 1 < run.count; i += 2)
            add(p[i], p[i + 1]);
          break;
        case CFxEntityGraphics::kPoints:
        case CFxEntityGraphics::kPointMark:
          for (std::uint32_t i = 0; i < run.count; ++i)
            add(p[i], p[i]);
          break;
        case CFxEntityGraphics::kFill:
        case CFxEntityGraphics::kMask:
        case CFxEntityGraphics::kGradient:
        {
          // The loops' edges (each loop ends with a point of NaNs).
          std::uint32_t first = run.kind == CFxEntityGraphics::kGradient ? 3 : 0;
          // first is the start of the current loop; a gradient's first 3 points belong to none.
          // For p0 p1 p2 NaN the loop ends at i = 3 with last = 3, giving edges 0-1 and 1-2, then
          // the closing 2-0. The final loop may also end with the run itself.
          for (std::uint32_t i = first; i < run.count; ++i)
          {
            const bool end = !std::isfinite(p[i].x());
            if (end || i + 1 == run.count)
            {
              const std::uint32_t last = end ? i : i + 1;
              for (std::uint32_t j = first + 1; j < last; ++j)
                add(p[j - 1], p[j]);
              if (last > first + 2)
                add(p[last - 1], p[first]);
              first = i + 1;
            }
          }
          break;
        }
        case CFxEntityGraphics::kArc:
        case CFxEntityGraphics::kCircleArc:
        case CFxEntityGraphics::kCircle:
        {
          CFxEntityGraphics::Arc arc;
          if (!CFxEntityGraphics::ArcOf(run, p, arc))
            break;
          const QPointF c = arc.centre, u = arc.first, v = arc.second;
          const double a = arc.start, sweep = arc.end - arc.start;
          // 32 chords whatever the sweep, 11.25 degrees each on a full turn. As u and v are
          // separate vectors, elliptical arcs need no other formula.
          const int n = 32;
          for (int i = 1; i <= n; ++i)
          {
            const double t0 = a + sweep * (i - 1) / n, t1 = a + sweep * i / n;
            add(c + u * std::cos(t0) + v * std::sin(t0), c + u * std::cos(t1) + v * std::sin(t1));
          }
          break;
        }
        default:
          break;
        }
      }
  };
  walk(space.runs.data() + record.firstRun, record.runCount, space.points.data(), space.points.size(),
       space.texts.data(), space.texts.size(), 0);
  // Past the limit the partial outline is discarded for the box, since otherwise only some parts
  // of the entity could be picked.
  if (tooMany || segs.empty())
  {
    const QRectF& b = record.box;
    segs = { QLineF(b.topLeft(), b.topRight()), QLineF(b.topRight(), b.bottomRight()), QLineF(b.bottomRight(), b.bottomLeft()),
             QLineF(b.bottomLeft(), b.topLeft()) };
  }
  for (const QLineF& l : segs)
    shape.AddSegment(l.p1(), l.p2());
  // The lines of a multiline text: a pick anywhere among the glyphs takes it.
  shape.SetFilled(textOnly);
  return shape;
}

OdDbEntityPtr CFxPickShapeBuilder::LiveEntity(const OdDbObjectId& id)
{
  if (id.isNull() || id.isErased())
    return OdDbEntityPtr();
  return OdDbEntity::cast(id.openObject());
}
