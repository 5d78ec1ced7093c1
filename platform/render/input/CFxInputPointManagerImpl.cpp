/*
 * Turns the raw cursor into the point that input works with, and paints the aids that explain it.
 * InputPoint tries the object snap first, then the tracking paths, then the snap lattice and
 * ortho; the snap, the tracked point and its paths stay stored for the drawing methods. Registered
 * trackers hear of cursor moves, keys and selection changes and are drawn over the view, as are
 * grips and temporary vectors. Changes to this shown state call InvalidateOverlay so that the
 * overlays are painted again.
 */
#include "CFxInputPointManagerImpl.h"

#include "CFxDraftingAids.h"
#include "CFxCustomEventType.h"
#include "CFxTrackerContextImpl.h"
#include "OdCmEntityColor.h"

#include <QEvent>

#include <QPaintDevice>
#include <QPainter>
#include <QKeyEvent>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

void CFxInputPointManagerImpl::AddTracker(CFxTracker* tracker, bool first)
{
  // Null and a tracker already in the list are ignored, so a tracker is never called twice in one
  // round.
  if (tracker && !HasTracker(tracker)) {
    if (first)
      m_trackers.insert(m_trackers.begin(), tracker);
    else
      m_trackers.push_back(tracker);
    // The new tracker is updated at once, with a context that has no painter, so that it need not
    // wait for the next cursor move.
    CFxTrackerContextImpl context(this, nullptr, QTransform(), QRectF());
    tracker->Update(&context, &m_hitTest);
    InvalidateOverlay();
  }
}

void CFxInputPointManagerImpl::RemoveTracker(CFxTracker* tracker)
{
  // Just the pointer leaves the list; the tracker itself is not deleted here.
  const auto it = std::find(m_trackers.begin(), m_trackers.end(), tracker);
  if (it != m_trackers.end()) {
    m_trackers.erase(it);
    InvalidateOverlay();
  }
}

bool CFxInputPointManagerImpl::HasTracker(const CFxTracker* tracker) const
{
  return std::find(m_trackers.begin(), m_trackers.end(), tracker) != m_trackers.end();
}

OdGePoint3d CFxInputPointManagerImpl::ConstrainPoint(const OdGePoint3d& point, const OdDbDatabase* database) const
{
  if (!database)
    return point;
  const CFxDraftingAids::Settings settings = CFxDraftingAids::Read(database);
  if (!settings.snap && !settings.ortho)
    return point;
  // The base point is handed on only when a line starts from it; otherwise null is passed and the
  // settings apply without a base.
  return CFxDraftingAids::Constrain(point, m_base && m_baseStartsLine ? &*m_base : nullptr, settings);
}

void CFxInputPointManagerImpl::SetCurrentOSMODE(int osmode)
{
  if (m_osmode == osmode)
    return;
  // A stored snap was found under the old modes, so it is dropped here and looked for again at the
  // next recomputation.
  m_osmode = osmode;
  if (m_osnap) {
    m_osnap.reset();
    InvalidateOverlay();
  }
}

void CFxInputPointManagerImpl::EnableOsnapCalculation(bool enable)
{
  m_osnapEnabled = enable;
  if (!enable && m_osnap) {
    m_osnap.reset();
    InvalidateOverlay();
  }
}

// With recompute false this returns the stored snap without searching. With true it searches
// around m_primary, so the caller must have set that to the current cursor first, as InputPoint
// does.
const std::optional<CFxOsnapFinder::Snap>& CFxInputPointManagerImpl::GetOsnapPoint(bool recompute)
{
  if (recompute) {
    m_osnap.reset();
    const CFxPickSource* source = OsnapSource();
    if (m_osnapEnabled && source) {
      CFxOsnapFinder::Context context;
      context.base = m_base;
      context.acquired = m_acquired;
      m_osnap = CFxOsnapFinder::FindRunning(*source, m_osmode, QPointF(m_primary.x, m_primary.y), OsnapAperture(),
                                            context);
    }
    // Entities snapped to are remembered by id and given to later searches as context. A nearest
    // snap does not count, since it can fall anywhere along an entity, and an id already held is
    // not added again or moved. Beyond kAcquiredLimit the oldest id, at the front, is dropped.
    if (m_osnap && m_osnap->id && m_osnap->mode != CFxOsnapFinder::kNearest
        && std::find(m_acquired.begin(), m_acquired.end(), m_osnap->id) == m_acquired.end()) {
      m_acquired.push_back(m_osnap->id);
      if (m_acquired.size() > kAcquiredLimit)
        m_acquired.erase(m_acquired.begin());
    }
  }
  return m_osnap;
}

void CFxInputPointManagerImpl::AddOtrackBasePoint(const CFxOsnapFinder::Snap& point, bool show)
{
  if (OsnapPointNodes().add(point) && show)
    InvalidateOverlay();
}

void CFxInputPointManagerImpl::SetOsnapPoint(const std::optional<CFxOsnapFinder::Snap>& snap)
{
  // No marker before and none after: nothing to paint again (every prompt ends here).
  const bool none = !snap && !m_osnap;
  m_osnap = snap;
  if (!none)
    InvalidateOverlay();
}

void CFxInputPointManagerImpl::SetBasePoint(const std::optional<OdGePoint3d>& base)
{
  // The comparison uses a zero tolerance, so even a tiny shift of the base counts as a new one.
  // The has_value test comes first, which keeps *m_base from being read while empty.
  const bool same = base.has_value() == m_base.has_value() && (!base || base->isEqualTo(*m_base, OdGeTol(0.0)));
  m_base = base;
  // Tracking paths may start at the old base point, so they must not outlive it.
  if (!same)
    ClearTracking();
}

void CFxInputPointManagerImpl::ClearTracking()
{
  // With nothing tracked there is nothing to erase from the view, and a repaint is saved.
  if (!m_tracked && m_paths.empty())
    return;
  m_tracked.reset();
  m_paths.clear();
  InvalidateOverlay();
}

// Gives the first of these that applies: the snap point, the tracked point, the point held to
// lattice or ortho, or the cursor itself. It also refreshes m_osnap, m_tracked and m_paths, which
// the drawing methods read.
OdGePoint3d CFxInputPointManagerImpl::InputPoint(const OdGePoint3d& cursor, const OdDbDatabase* database)
{
  // Noted before the state is cleared: a marker or path that vanishes with this move needs a
  // repaint just as a new one does.
  const bool had = m_osnap.has_value() || m_tracked.has_value();
  // Must come before GetOsnapPoint, which searches around m_primary and not around an argument.
  m_primary = cursor;
  m_tracked.reset();
  m_paths.clear();
  if (GetOsnapPoint(true)) {
    // A point snapped to while object-snap tracking is on is acquired: tracking follows it.
    if ((TrackingModes() & 16) && m_otrackEnabled && m_osnap->mode != CFxOsnapFinder::kNearest)
      AddOtrackBasePoint(*m_osnap, true);
    InvalidateOverlay();
    return m_osnap->point;
  }
  // Tracking gives way to the snap lattice and ortho.
  const CFxDraftingAids::Settings aids = database ? CFxDraftingAids::Read(database) : CFxDraftingAids::Settings();
  if (!aids.snap && !aids.ortho)
    if (const std::optional<OdGePoint3d> tracked = TrackCursor(cursor)) {
      InvalidateOverlay();
      return *tracked;
    }
  if (had)
    InvalidateOverlay();
  // Reached when neither snap nor tracking gave a point. A null database returns the cursor
  // unchanged.
  return ConstrainPoint(cursor, database);
}

OdGeVector3d CFxInputPointManagerImpl::PolarDirection(double angle, double polarAngleDegrees)
{
  constexpr double kPi = 3.14159265358979323846;
  // Rounds to the nearest whole multiple of the polar angle. With steps of 45 degrees, a cursor at
  // 100 degrees gives k = 2 and so 90 degrees; one at -50 gives k = -1 and so -45, which becomes
  // 315 below.
  const double k = std::round(angle * 180.0 / kPi / polarAngleDegrees);
  double degrees = std::fmod(k * polarAngleDegrees, 360.0);
  if (degrees < 0)
    degrees += 360.0;
  // On the axes the direction is exact (a cosine of a right angle in radians is not zero).
  if (std::fmod(degrees, 90.0) == 0.0) {
    // Indexed by quarter turns: 270 degrees gives 3 and so (0, -1, 0). The remainder by 4 keeps
    // the index inside the table should the angle come out as 360.
    static const OdGeVector3d axes[] = { { 1, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 0, -1, 0 } };
    return axes[int(degrees / 90.0) % 4];
  }
  const double radians = degrees * kPi / 180.0;
  return OdGeVector3d(std::cos(radians), std::sin(radians), 0.0);
}

std::optional<OdGePoint3d> CFxInputPointManagerImpl::TrackCursor(const OdGePoint3d& cursor)
{
  m_tracked.reset();
  m_paths.clear();
  const int modes = TrackingModes();
  const double aperture = OsnapAperture();
  // Bit 8 turns on the polar path from the base point, bit 16 the paths through acquired points.
  // Writing the test as !(aperture > 0.0) also refuses a NaN, for which a plain comparison with <=
  // would be false.
  if (!(modes & (8 | 16)) || !(aperture > 0.0) || !std::isfinite(aperture) || !std::isfinite(cursor.x)
      || !std::isfinite(cursor.y))
    return std::nullopt;
  std::vector<TrackPath> candidates;
  const double polar = PolarAngleDegrees();
  // The lower bound keeps PolarDirection from dividing by zero or by a step too small to mean
  // anything.
  if ((modes & 8) && m_base && m_baseStartsLine && std::isfinite(polar) && polar > 1e-6 && polar <= 360.0) {
    // The multiple of the polar angle nearest to the cursor's direction from the base point;
    // none while the cursor is still at the base point (its direction means nothing yet).
    const double dx = cursor.x - m_base->x, dy = cursor.y - m_base->y;
    if (std::hypot(dx, dy) > aperture) {
      TrackPath p;
      p.origin = *m_base;
      p.direction = PolarDirection(std::atan2(dy, dx), polar);
      // A ray runs one way from its origin. The paths through acquired points do not set this and
      // are followed both ways.
      p.ray = true;
      candidates.push_back(p);
    }
  }
  // An acquired point gives two candidates, one horizontal and one vertical, even when the polar
  // path was added too.
  if ((modes & 16) && m_otrackEnabled)
    for (const CFxOsnapFinder::Snap& s : OsnapPointNodes())
      for (const OdGeVector3d& d : { OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0) }) {
        TrackPath p;
        p.origin = s.point;
        p.direction = d;
        p.mode = s.mode;
        candidates.push_back(p);
      }
  struct Near
  {
    size_t path;
    OdGePoint3d foot;
    double distance;
  };
  std::vector<Near> near;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const TrackPath& p = candidates[i];
    // The directions have unit length, so t is the signed distance along the path to the foot of
    // the perpendicular. From origin (0, 0) along (1, 0), a cursor at (5, 0.3) gives t = 5, foot
    // (5, 0) and distance 0.3.
    const double t = (cursor.x - p.origin.x) * p.direction.x + (cursor.y - p.origin.y) * p.direction.y;
    // A foot behind the start of a ray is not on it.
    if (p.ray && t < 0)
      continue;
    const OdGePoint3d foot(p.origin.x + p.direction.x * t, p.origin.y + p.direction.y * t, p.origin.z);
    const double distance = std::hypot(cursor.x - foot.x, cursor.y - foot.y);
    if (distance <= aperture)
      near.push_back({ i, foot, distance });
  }
  if (near.empty())
    return std::nullopt;
  // The sort is stable, so of equally near paths the earlier candidate wins: the polar one, then
  // the acquired points in their stored order.
  std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
  // Two paths that cross near the cursor: the crossing, aligned both ways.
  for (size_t a = 0; a < near.size(); ++a)
    for (size_t b = a + 1; b < near.size(); ++b) {
      const TrackPath& p = candidates[near[a].path];
      const TrackPath& q = candidates[near[b].path];
      // For unit directions this is the sine of the angle between the paths. Near zero they are
      // parallel and have no usable crossing, and the divisions below would blow up.
      const double den = p.direction.x * q.direction.y - p.direction.y * q.direction.x;
      if (std::fabs(den) < 1e-9)
        continue;
      const double wx = q.origin.x - p.origin.x, wy = q.origin.y - p.origin.y;
      // Solves p.origin + s * p.direction = q.origin + r * q.direction. With p from (0, 0) along
      // (1, 0) and q from (4, 3) along (0, 1), den is 1, s is 4 and r is -3, which both lead to
      // (4, 0).
      const double s = (wx * q.direction.y - wy * q.direction.x) / den;
      const double r = (wx * p.direction.y - wy * p.direction.x) / den;
      if ((p.ray && s < 0) || (q.ray && r < 0))
        continue;
      // Along an axis the crossing takes the other path's coordinate as it is.
      OdGePoint3d crossing(p.origin.x + p.direction.x * s, p.origin.y + p.direction.y * s, p.origin.z);
      // Taking the stored coordinate avoids the rounding of origin plus direction times s, so the
      // result lines up exactly with the point it is aligned to.
      if (p.direction.y == 0.0)
        crossing.y = p.origin.y;
      else if (q.direction.y == 0.0)
        crossing.y = q.origin.y;
      if (p.direction.x == 0.0)
        crossing.x = p.origin.x;
      else if (q.direction.x == 0.0)
        crossing.x = q.origin.x;
      // Two paths at a shallow angle can both be near the cursor and yet cross far away. At right
      // angles the crossing is at most about 1.41 apertures off, so a limit of 2 lets those
      // through.
      if (std::hypot(cursor.x - crossing.x, cursor.y - crossing.y) <= 2 * aperture) {
        m_paths = { p, q };
        m_tracked = crossing;
        return m_tracked;
      }
    }
  // No crossing was close enough: the nearest path is followed alone, and its foot is the point.
  m_paths = { candidates[near.front().path] };
  m_tracked = near.front().foot;
  return m_tracked;
}

bool CFxInputPointManagerImpl::TrackedDistanceBase(OdGePoint3d& origin, OdGeVector3d& direction) const
{
  // At a crossing two paths are followed and neither gives a single direction to measure along, so
  // the call fails and leaves both outputs untouched.
  if (!m_tracked || m_paths.size() != 1)
    return false;
  const TrackPath& path = m_paths.front();
  origin = path.origin;
  // The sign tells on which side of the origin the tracked point lies. With origin (10, 0),
  // direction (1, 0) and tracked point (4, 0) it is -6, so the direction returned is (-1, 0),
  // towards the cursor.
  const double along = (m_tracked->x - origin.x) * path.direction.x + (m_tracked->y - origin.y) * path.direction.y;
  direction = along < 0 ? -path.direction : path.direction;
  return true;
}

void CFxInputPointManagerImpl::DrawOsnapMarker(QPainter& painter, const QTransform& worldToPixel,
                                               const QColor& trackingColour) const
{
  // The points acquired for tracking as small crosses, the paths followed as dotted lines
  // across the view in the tracking colour.
  const CFxOsnapPointNodes& nodes = OsnapPointNodes();
  if (!nodes.empty() || !m_paths.empty()) {
    painter.save();
    painter.setPen(QPen(trackingColour, 1, Qt::DotLine));
    const QRectF view = painter.window();
    // Longer than the view's diagonal, so a line reaching this far both ways from the point
    // nearest the centre crosses the whole view. For 800 by 600 pixels it is 2800 against a
    // diagonal of 1000.
    const double reach = 2.0 * (view.width() + view.height());
    for (const TrackPath& p : m_paths) {
      const QPointF o = worldToPixel.map(QPointF(p.origin.x, p.origin.y));
      // Subtracting the mapped origin removes the shift of the transform and leaves the direction
      // in pixels, including any turn or mirroring.
      QPointF d = worldToPixel.map(QPointF(p.origin.x + p.direction.x, p.origin.y + p.direction.y)) - o;
      const double length = std::hypot(d.x(), d.y());
      // A direction that maps to nothing or to infinity cannot be normalised, so that path is
      // skipped.
      if (!(length > 0) || !std::isfinite(length))
        continue;
      d /= length;
      // The piece of the path about the view's centre (a far origin must not take it off).
      const QPointF centre = view.center() - o;
      const double mid = centre.x() * d.x() + centre.y() * d.y();
      // A ray must not be drawn behind its origin. When the whole stretch lies behind it, to is
      // not above from and no line is drawn.
      const double from = p.ray ? std::max(0.0, mid - reach) : mid - reach;
      const double to = mid + reach;
      if (to > from)
        painter.drawLine(o + d * from, o + d * to);
    }
    painter.setPen(QPen(QColor(80, 200, 80), 1));
    for (const CFxOsnapFinder::Snap& s : nodes) {
      const QPointF c = worldToPixel.map(QPointF(s.point.x, s.point.y));
      // The offsets are added after mapping, so the crosses keep their size in pixels at any zoom.
      painter.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
      painter.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
    }
    painter.restore();
  }
  if (!m_osnap)
    return;
  // Comes last, so that the marker lies over the crosses and the dotted paths.
  DrawMarker(painter, m_osnap->mode, worldToPixel.map(QPointF(m_osnap->point.x, m_osnap->point.y)));
}

// Draws the sign of one snap mode around c, which is in pixels, so the size does not follow the
// zoom. A mode without a case draws nothing, and the painter's state is restored all the same.
void CFxInputPointManagerImpl::DrawMarker(QPainter& painter, CFxOsnapFinder::Mode mode, const QPointF& c)
{
  constexpr double h = kMarkerHalfSize;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(255, 200, 0), 2));
  painter.setBrush(Qt::NoBrush);
  const QRectF square(c.x() - h, c.y() - h, 2 * h, 2 * h);
  switch (mode) {
    case CFxOsnapFinder::kEnd:
      painter.drawRect(square);
      break;
    case CFxOsnapFinder::kMid:
      // The y axis points down in pixels, so the corner at c.y() - h is the tip at the top.
      painter.drawPolygon(QPolygonF({ QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() + h), QPointF(c.x(), c.y() - h) }));
      break;
    case CFxOsnapFinder::kCenter:
      painter.drawEllipse(c, h, h);
      break;
    case CFxOsnapFinder::kNode:
      painter.drawEllipse(c, h, h);
      painter.drawLine(square.topLeft(), square.bottomRight());
      painter.drawLine(square.topRight(), square.bottomLeft());
      break;
    case CFxOsnapFinder::kQuadrant:
      painter.drawPolygon(QPolygonF({ QPointF(c.x(), c.y() - h), QPointF(c.x() + h, c.y()), QPointF(c.x(), c.y() + h), QPointF(c.x() - h, c.y()) }));
      break;
    case CFxOsnapFinder::kIntersection:
      painter.drawLine(square.topLeft(), square.bottomRight());
      painter.drawLine(square.topRight(), square.bottomLeft());
      break;
    case CFxOsnapFinder::kApparent:
      painter.drawRect(square);
      painter.drawLine(square.topLeft(), square.bottomRight());
      painter.drawLine(square.topRight(), square.bottomLeft());
      break;
    case CFxOsnapFinder::kInsertion:
      painter.drawPolyline(QPolygonF({ QPointF(c.x() - h, c.y() - h), QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y()),
                                       QPointF(c.x() + h, c.y()), QPointF(c.x() + h, c.y() + h), QPointF(c.x() - h, c.y() + h),
                                       QPointF(c.x() - h, c.y() - h) }));
      break;
    case CFxOsnapFinder::kPerpendicular:
      painter.drawPolyline(QPolygonF({ QPointF(c.x() - h, c.y() - h), QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() + h) }));
      painter.drawPolyline(QPolygonF({ QPointF(c.x() - h, c.y()), QPointF(c.x(), c.y()), QPointF(c.x(), c.y() + h) }));
      break;
    case CFxOsnapFinder::kTangent:
      painter.drawEllipse(c, h * 0.8, h * 0.8);
      painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() - h));
      break;
    case CFxOsnapFinder::kNearest:
      // The corner order makes the outline cross itself: top edge, diagonal, bottom edge, diagonal
      // back, which gives an hourglass.
      painter.drawPolygon(QPolygonF({ square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight() }));
      break;
    case CFxOsnapFinder::kExtension:
      painter.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
      painter.drawPoint(c);
      break;
    case CFxOsnapFinder::kParallel:
      painter.drawLine(QPointF(c.x() - h, c.y() + h / 2), QPointF(c.x(), c.y() - h));
      painter.drawLine(QPointF(c.x(), c.y() + h), QPointF(c.x() + h, c.y() - h / 2));
      break;
    default:
      break;
  }
  painter.restore();
}

void CFxInputPointManagerImpl::UpdateTrackers(const OdGePoint3d& cursor)
{
  m_primary = cursor;
  // A copy: a tracker may remove itself.
  const std::vector<CFxTracker*> trackers = m_trackers;
  CFxTrackerContextImpl context(this, nullptr, QTransform(), QRectF());
  for (CFxTracker* t : trackers)
    if (HasTracker(t))
      t->Update(&context, &m_hitTest);
  if (!m_trackers.empty())
    InvalidateOverlay();
}

void CFxInputPointManagerImpl::UpdateTrackers(const QEvent& event)
{
  const int type = int(event.type());
  // For these events the cursor has not moved, but the point the trackers show may have, so they
  // are updated again at the last position. Other event types are ignored.
  if (type == EVENT_ORTHOMODE_CHANGED || type == EVENT_INPUT_OTHER
      || (type >= EVENT_INPUT_FIRST && type <= EVENT_INPUT_LAST))
    UpdateTrackers(m_primary);
}

void CFxInputPointManagerImpl::UpdateTrackers(const QKeyEvent& key)
{
  // Cleared first, so that a key no tracker takes does not inherit the answer given for the key
  // before it.
  m_hitTest.SetSkipKeyboardInput(false);
  // A key event names no document of its own, so the one already known is passed on.
  m_hitTest.SetEvent(key, m_hitTest.GetEventDocument());
  // A copy: a tracker may remove itself (or another) while it handles the key. The eager ones
  // are asked first.
  std::vector<CFxTracker*> trackers = m_trackers;
  // Eager trackers move to the front while both groups keep their own order. The event must
  // already be stored, since IsEager is given m_hitTest.
  std::stable_partition(trackers.begin(), trackers.end(), [this](const CFxTracker* t) { return t->IsEager(&m_hitTest); });
  for (CFxTracker* t : trackers) {
    // The first tracker to use the key ends the round; the ones after it do not see it.
    if (HasTracker(t) && t->DoAction(key)) {
      m_hitTest.SetSkipKeyboardInput(true);
      InvalidateOverlay();
      return;
    }
  }
}

void CFxInputPointManagerImpl::InitializeHitTestInfo(const QEvent& event, CFxDocument* document)
{
  m_hitTest.SetEvent(event, document);
}

bool CFxInputPointManagerImpl::CheckTrackersRegenAbort() const
{
  // This walks the list itself, not a copy, so a tracker must not add or remove trackers while it
  // answers.
  for (const CFxTracker* t : m_trackers)
    if (t->CheckRegenAbort(this))
      return true;
  return false;
}

void CFxInputPointManagerImpl::AddGrVecsVector(const CFxView* view, int colour, const OdGePoint3d& start,
                                               const OdGePoint3d& end, bool highlight)
{
  // Once the store is full, further vectors are dropped silently, which bounds the memory and the
  // time of a paint.
  if (m_grVecs.size() >= kGrVecLimit)
    return;
  m_grVecs.push_back(GrVec{view, colour, start, end, highlight});
  InvalidateOverlay();
}

void CFxInputPointManagerImpl::ClearGrVecs()
{
  if (m_grVecs.empty())
    return;
  m_grVecs.clear();
  // clear() keeps the capacity; this asks for the memory of a possibly large batch to be given
  // back.
  m_grVecs.shrink_to_fit();
  InvalidateOverlay();
}

int CFxInputPointManagerImpl::SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second)
{
  constexpr int kOk = 5100, kError = -5001;
  // Checked before anything is stored, so a refused call leaves the earlier drag as it was. Mode 2
  // with a null first point is refused, for example, while mode 0 needs no points and ends the
  // drag.
  if (mode < -1 || mode > 2 || (mode > 0 && !first))
    return kError;
  m_dragMode = mode;
  m_dragFirst = mode > 0 ? std::optional<OdGePoint3d>(*first) : std::nullopt;
  m_dragSecond = mode > 0 && second ? std::optional<OdGePoint3d>(*second) : std::nullopt;
  InvalidateOverlay();
  return kOk;
}

void CFxInputPointManagerImpl::DrawGrVecs(QPainter& painter, const QTransform& worldToPixel) const
{
  if (m_grVecs.empty() && m_dragMode <= 0)
    return;
  painter.save();
  // The foreground (0, 7, 256 and anything outside the palette) is white, as the other
  // trackers draw over the view.
  const QColor foreground(Qt::white);
  auto colourOf = [&](int index) {
    if (index < 1 || index > 255 || index == 7)
      return foreground;
    // The index is within 1 to 255 here, so the narrowing cast loses nothing. The colour is
    // unpacked from the high byte down: 0xFF8000 gives red 255, green 128 and blue 0.
    const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(OdUInt8(index));
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  };
  auto pixel = [&](const OdGePoint3d& p) { return worldToPixel.map(QPointF(p.x, p.y)); };
  // Runs of vectors of one colour and highlight are painted by one call with one pen.
  QVarLengthArray<QLineF, 256> run;
  for (size_t i = 0; i < m_grVecs.size(); ++i)
  {
    const GrVec& v = m_grVecs[i];
    run.append(QLineF(pixel(v.start), pixel(v.end)));
    const bool last = i + 1 == m_grVecs.size();
    // The run goes on while the next vector looks the same and fewer than 4096 lines are gathered.
    // Two red vectors followed by a blue one make two calls, of two lines and of one. The test of
    // last comes first, which keeps i + 1 inside the list.
    if (!last && run.size() < 4096 && m_grVecs[i + 1].colour == v.colour && m_grVecs[i + 1].highlight == v.highlight)
      continue;
    QPen pen(colourOf(v.colour), 1);
    if (v.highlight)
      pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLines(run.constData(), int(run.size()));
    run.clear();
  }
  if (m_dragMode > 0 && m_dragFirst)
  {
    painter.setPen(QPen(foreground, 1, Qt::DashLine));
    const QPointF a = pixel(*m_dragFirst);
    // Without a second point the shape follows the last cursor position.
    const QPointF b = pixel(m_dragSecond ? *m_dragSecond : m_primary);
    if (m_dragMode == 1)
      painter.drawLine(a, b);
    else
      painter.drawRect(QRectF(a, b).normalized());
  }
  painter.restore();
}

void CFxInputPointManagerImpl::DrawTrackers(QPainter& painter, const QTransform& worldToPixel, CFxDisplayDeviceImpl* device,
                                             bool throughViewport) const
{
  // Drawn first, so that trackers lie over the vectors, and before the early return, so that
  // vectors show without any tracker.
  DrawGrVecs(painter, worldToPixel);
  if (m_trackers.empty())
    return;
  const QPaintDevice* target = painter.device();
  const QRectF viewRect = target ? QRectF(0, 0, target->width(), target->height()) : QRectF();
  // The context takes a manager it may change, while drawing is const, hence the cast.
  CFxTrackerContextImpl context(const_cast<CFxInputPointManagerImpl*>(this), &painter, worldToPixel, viewRect, device,
                                !throughViewport);
  // Here too the list itself is walked: a tracker must not change the list while it draws.
  for (const CFxTracker* t : m_trackers)
    t->DrawTracker(&context, &m_hitTest);
  // Geometry dragged over the view: what a drop would make.
  if (m_hitTest.GetDropDatabase() || !m_hitTest.GetDropFilePath().isEmpty())
    for (const CFxTracker* t : m_trackers)
      t->DrawDDTracker(&context, &m_hitTest);
}

void CFxInputPointManagerImpl::SetGripPoint(const CFxGripPoints::Grip* grip)
{
  if (grip)
    m_hotGrip = *grip;
  else
    m_hotGrip.reset();
  InvalidateOverlay();
}

void CFxInputPointManagerImpl::UpdateOnMainSelectionChanged(const std::vector<OdDbObjectId>& selected)
{
  // A very large selection shows no grips at all, which spares computing and painting them.
  if (selected.size() > kGripEntityLimit)
    m_grips.Clear();
  else
    m_grips.UpdateAll(selected);
  // The hot grip goes when its entity leaves the selection; while the entity stays selected it is
  // kept.
  if (m_hotGrip && std::find(selected.begin(), selected.end(), m_hotGrip->id) == selected.end())
    m_hotGrip.reset();
  // A copy: a tracker may remove itself while it hears the change.
  const std::vector<CFxTracker*> trackers = m_trackers;
  // The trackers are told after the grips are rebuilt, so that they find the new ones.
  for (CFxTracker* t : trackers)
    if (HasTracker(t))
      t->OnMainSelectionSetChanged(&m_hitTest);
  InvalidateOverlay();
}

void CFxInputPointManagerImpl::DrawGrips(QPainter& painter, const QTransform& worldToPixel) const
{
  if (m_grips.IsEmpty())
    return;
  constexpr double kHalf = kGripHalfSize;
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255), 1));
  for (const CFxGripPoints::Grip& g : m_grips.Grips()) {
    // Matched by entity and position, since the grips are rebuilt at updates and have no lasting
    // identity.
    const bool hot = m_hotGrip && m_hotGrip->id == g.id && m_hotGrip->point.isEqualTo(g.point);
    painter.setBrush(hot ? QColor(230, 30, 30) : QColor(30, 90, 230));
    const QPointF c = worldToPixel.map(QPointF(g.point.x, g.point.y));
    painter.drawRect(QRectF(c.x() - kHalf, c.y() - kHalf, 2 * kHalf, 2 * kHalf));
  }
  painter.restore();
}

void CFxInputPointManagerImpl::AddInputContextReactor(CFxInputContextReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end()) {
    m_reactors.push_back(reactor);
    // Moves only when the list really changes; a null or repeated reactor leaves it alone, as does
    // removing an unknown one.
    ++m_reactorChanges;
  }
}

void CFxInputPointManagerImpl::RemoveInputContextReactor(CFxInputContextReactor* reactor)
{
  const auto removed = std::remove(m_reactors.begin(), m_reactors.end(), reactor);
  if (removed == m_reactors.end())
    return;
  m_reactors.erase(removed, m_reactors.end());
  ++m_reactorChanges;
}

void CFxInputPointManagerImpl::FireBeginPrompt(CFxInputContextReactor::PromptKind kind, const QString& prompt)
{
  // This method and the four below differ just in the call they hand to Fire.
  Fire([&](CFxInputContextReactor* r) { r->beginPrompt(kind, prompt); });
}

void CFxInputPointManagerImpl::FireEndPrompt(CFxInputContextReactor::PromptKind kind, int status)
{
  Fire([&](CFxInputContextReactor* r) { r->endPrompt(kind, status); });
}

void CFxInputPointManagerImpl::FirePromptAnswer(CFxInputContextReactor::PromptKind kind, const OdResBuf* answer)
{
  Fire([&](CFxInputContextReactor* r) { r->promptAnswer(kind, answer); });
}

void CFxInputPointManagerImpl::FireBeginQuiescentState()
{
  Fire([](CFxInputContextReactor* r) { r->beginQuiescentState(); });
}

void CFxInputPointManagerImpl::FireEndQuiescentState()
{
  Fire([](CFxInputContextReactor* r) { r->endQuiescentState(); });
}

OdGeMatrix3d CFxInputPointManagerImpl::WorldToWorkingPlaneMatrix() const
{
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  m_workingPlane.getCoordSystem(origin, xAxis, yAxis);
  OdGeMatrix3d planeToWorld;
  // Columns are the plane's axes and origin in world terms, with the normal as third axis, so this
  // maps plane to world and has to be inverted. With the origin at (10, 0, 0) and axes along the
  // world's, world point (12, 3, 0) becomes (2, 3, 0).
  planeToWorld.setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
  return planeToWorld.inverse();
}
