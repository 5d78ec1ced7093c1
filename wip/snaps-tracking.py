import re
root='/work/wt/snaps/'
def edit(path, pairs):
    s=open(root+path).read()
    for a,b in pairs:
        assert a in s, (path, a[:80])
        s=s.replace(a,b,1)
    open(root+path,'w').write(s)

edit('platform/render/input/CFxInputPointManagerImpl.h', [
('''  const std::vector<CFxOsnapFinder::Snap>& GetOtrackBasePoints() const { return m_otrackPoints; }
  void ClearOtrackBasePoints() { m_otrackPoints.clear(); }''',
'''  const std::vector<CFxOsnapFinder::Snap>& GetOtrackBasePoints() const { return m_otrackPoints; }
  void ClearOtrackBasePoints() { m_otrackPoints.clear(); }
  // An alignment path of tracking: from its origin along its direction (a polar path from the
  // base point is a ray; an object-tracking path through an acquired point runs both ways).
  struct TrackPath
  {
    OdGePoint3d origin;
    OdGeVector3d direction;  // of unit length
    bool ray = false;
    int mode = 0;  // the snap mode of the acquired point; 0 for a polar path
  };
  // The tracked point of the cursor and the paths it lies on (one, or two where two paths
  // cross); none when the cursor follows no path.
  std::optional<OdGePoint3d> GetOtrackPoint() const { return m_tracked; }
  const std::vector<TrackPath>& GetOtrackPointAndCurves() const { return m_paths; }
  // The direction a typed distance goes from the point: along the one path the cursor follows
  // when it starts there; none otherwise.
  std::optional<OdGeVector3d> TrackedDirectionFrom(const OdGePoint3d& from) const;
  // The point on an alignment path near the cursor, with the paths; none when no path is near.
  std::optional<OdGePoint3d> TrackCursor(const OdGePoint3d& cursor);'''),
('''  virtual const CFxPickSource* OsnapSource() const { return nullptr; }
  virtual double OsnapAperture() const { return 0.0; }''',
'''  virtual const CFxPickSource* OsnapSource() const { return nullptr; }
  virtual double OsnapAperture() const { return 0.0; }
  // DYNASNAP (8 polar tracking, 16 object-snap tracking) and POLARANG (degrees).
  virtual int TrackingModes() const { return 0; }
  virtual double PolarAngleDegrees() const { return 90.0; }'''),
('''  std::vector<CFxOsnapFinder::Snap> m_otrackPoints;
};''','''  std::vector<CFxOsnapFinder::Snap> m_otrackPoints;
  std::optional<OdGePoint3d> m_tracked;
  std::vector<TrackPath> m_paths;
};'''),
])

edit('platform/render/input/CFxInputPointManagerImpl.cpp', [
('''OdGePoint3d CFxInputPointManagerImpl::InputPoint(const OdGePoint3d& cursor, const OdDbDatabase* database)
{
  const bool had = m_osnap.has_value();
  m_primary = cursor;
  if (GetOsnapPoint(true)) {
    InvalidateOverlay();
    return m_osnap->point;
  }
  if (had)
    InvalidateOverlay();
  return ConstrainPoint(cursor, database);
}''','''OdGePoint3d CFxInputPointManagerImpl::InputPoint(const OdGePoint3d& cursor, const OdDbDatabase* database)
{
  const bool had = m_osnap.has_value() || m_tracked.has_value();
  m_primary = cursor;
  m_tracked.reset();
  m_paths.clear();
  if (GetOsnapPoint(true)) {
    // A snap point found while object tracking is on becomes a point to track from.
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
  return ConstrainPoint(cursor, database);
}

std::optional<OdGePoint3d> CFxInputPointManagerImpl::TrackCursor(const OdGePoint3d& cursor)
{
  m_tracked.reset();
  m_paths.clear();
  const int modes = TrackingModes();
  const double aperture = OsnapAperture();
  if (!(aperture > 0.0) || !std::isfinite(cursor.x) || !std::isfinite(cursor.y))
    return std::nullopt;
  std::vector<TrackPath> candidates;
  const double step = PolarAngleDegrees() * 3.14159265358979323846 / 180.0;
  const bool polar = (modes & 8) && step > 1e-6 && std::isfinite(step);
  if (polar && m_base) {
    // The multiple of the polar angle nearest to the cursor's direction from the base point.
    const double angle = std::atan2(cursor.y - m_base->y, cursor.x - m_base->x);
    const double k = std::round(angle / step);
    TrackPath p;
    p.origin = OdGePoint3d(m_base->x, m_base->y, m_base->z);
    p.direction = OdGeVector3d(std::cos(k * step), std::sin(k * step), 0.0);
    p.ray = true;
    candidates.push_back(p);
  }
  if ((modes & 16) && m_otrackEnabled)
    for (const CFxOsnapFinder::Snap& s : m_otrackPoints)
      for (const OdGeVector3d& d : { OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0) }) {
        TrackPath p;
        p.origin = s.point;
        p.direction = d;
        p.mode = s.mode;
        candidates.push_back(p);
      }
  struct Near { size_t path; OdGePoint3d foot; double distance; };
  std::vector<Near> near;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const TrackPath& p = candidates[i];
    double t = (cursor - p.origin).dotProduct(p.direction);
    if (p.ray && t < 0)
      continue;
    const OdGePoint3d foot = p.origin + p.direction * t;
    const double distance = std::hypot(cursor.x - foot.x, cursor.y - foot.y);
    if (distance <= aperture)
      near.push_back({ i, foot, distance });
  }
  if (near.empty())
    return std::nullopt;
  std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
  // Two paths that cross near the cursor: the crossing (the point aligned both ways).
  for (size_t a = 0; a < near.size(); ++a)
    for (size_t b = a + 1; b < near.size(); ++b) {
      const TrackPath& p = candidates[near[a].path];
      const TrackPath& q = candidates[near[b].path];
      const double den = p.direction.x * q.direction.y - p.direction.y * q.direction.x;
      if (std::fabs(den) < 1e-9)
        continue;
      const double wx = q.origin.x - p.origin.x, wy = q.origin.y - p.origin.y;
      const double s = (wx * q.direction.y - wy * q.direction.x) / den;
      const double r = (wx * p.direction.y - wy * p.direction.x) / den;
      if ((p.ray && s < 0) || (q.ray && r < 0))
        continue;
      const OdGePoint3d crossing(p.origin.x + p.direction.x * s, p.origin.y + p.direction.y * s, p.origin.z);
      if (std::hypot(cursor.x - crossing.x, cursor.y - crossing.y) <= 2 * aperture) {
        m_paths = { p, q };
        m_tracked = crossing;
        return m_tracked;
      }
    }
  m_paths = { candidates[near.front().path] };
  m_tracked = near.front().foot;
  return m_tracked;
}

std::optional<OdGeVector3d> CFxInputPointManagerImpl::TrackedDirectionFrom(const OdGePoint3d& from) const
{
  if (m_paths.size() != 1 || !m_tracked || !m_paths.front().origin.isEqualTo(from))
    return std::nullopt;
  const OdGeVector3d towards = *m_tracked - from;
  const OdGeVector3d& d = m_paths.front().direction;
  return towards.dotProduct(d) < 0 ? -d : d;
}'''),
('''void CFxInputPointManagerImpl::DrawOsnapMarker(QPainter& painter, const QTransform& worldToPixel) const
{
  if (!m_osnap)
    return;''','''void CFxInputPointManagerImpl::DrawOsnapMarker(QPainter& painter, const QTransform& worldToPixel) const
{
  // The points acquired for tracking as small crosses, the paths followed as dotted lines.
  if (!m_otrackPoints.empty() || !m_paths.empty()) {
    painter.save();
    painter.setPen(QPen(QColor(80, 200, 80), 1, Qt::DotLine));
    const QRectF view = painter.window();
    const double reach = 2.0 * (view.width() + view.height());
    for (const TrackPath& p : m_paths) {
      const QPointF o = worldToPixel.map(QPointF(p.origin.x, p.origin.y));
      const QPointF through = worldToPixel.map(QPointF(p.origin.x + p.direction.x, p.origin.y + p.direction.y));
      QPointF d = through - o;
      const double len = std::hypot(d.x(), d.y());
      if (len <= 0 || !std::isfinite(len))
        continue;
      d /= len;
      painter.drawLine(p.ray ? o : o - d * reach, o + d * reach);
    }
    painter.setPen(QPen(QColor(80, 200, 80), 1));
    for (const CFxOsnapFinder::Snap& s : m_otrackPoints) {
      const QPointF c = worldToPixel.map(QPointF(s.point.x, s.point.y));
      painter.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
      painter.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
    }
    painter.restore();
  }
  if (!m_osnap)
    return;'''),
('#include <QPainter>\n','#include <QPainter>\n#include <cmath>\n'),
])

edit('input/CFxUserIOImpl.h', [
('''  const CFxPickSource* OsnapSource() const override;
  double OsnapAperture() const override;''','''  const CFxPickSource* OsnapSource() const override;
  double OsnapAperture() const override;
  int TrackingModes() const override;
  double PolarAngleDegrees() const override;'''),
])
edit('input/CFxUserIOImpl.cpp', [
('''double CFxUserIOImpl::OsnapAperture() const
{
  return m_site->Aperture() * m_site->WorldPerPixel();
}''','''double CFxUserIOImpl::OsnapAperture() const
{
  return m_site->Aperture() * m_site->WorldPerPixel();
}

int CFxUserIOImpl::TrackingModes() const
{
  return m_site->TrackingModes();
}

double CFxUserIOImpl::PolarAngleDegrees() const
{
  return m_site->PolarAngleDegrees();
}'''),
])
edit('input/CFxUserIOSite.h', [
('''  // OSMODE: the running object snaps (bit 16384: off for now).
  virtual int OsnapMode() const { return 0; }''','''  // OSMODE: the running object snaps (bit 16384: off for now).
  virtual int OsnapMode() const { return 0; }
  // DYNASNAP (8 polar tracking, 16 object-snap tracking) and POLARANG (degrees).
  virtual int TrackingModes() const { return 0; }
  virtual double PolarAngleDegrees() const { return 90.0; }'''),
])
edit('input/CFxDocumentUserIOSite.h', [
('''  int OsnapMode() const override;''','''  int OsnapMode() const override;
  int TrackingModes() const override;
  double PolarAngleDegrees() const override;'''),
])
edit('input/CFxDocumentUserIOSite.cpp', [
('''int CFxDocumentUserIOSite::OsnapMode() const { return IntVariable("OSMODE", 0); }''','''int CFxDocumentUserIOSite::OsnapMode() const { return IntVariable("OSMODE", 0); }
int CFxDocumentUserIOSite::TrackingModes() const { return IntVariable("DYNASNAP", 0); }

double CFxDocumentUserIOSite::PolarAngleDegrees() const
{
  OdDbDatabase* db = Database();
  if (!db)
    return 90.0;
  try {
    OdResBufPtr value = db->getSysVar(OdString(u"POLARANG"));
    if (!value.isNull() && value->restype() == OdResBuf::kRtDouble)
      return value->getDouble();
  } catch (const OdError&) {
  }
  return 90.0;
}'''),
])
edit('input/CFxUserIOImplPoints.cpp', [
('''      // A direct distance along the rubber band.
      const OdGePoint3d from = base ? *base : GetBasePoint() ? *GetBasePoint() : m_site->LastPoint();
      const OdGeVector3d dir = GetRubberLinePoint() - from;
      out = dir.length() > OdGeContext::gTol.equalPoint() ? from + dir.normal() * a.real : from;''','''      // A direct distance along the tracking path the cursor follows from there, else along the
      // rubber band.
      const OdGePoint3d from = base ? *base : GetBasePoint() ? *GetBasePoint() : m_site->LastPoint();
      const OdGeVector3d dir = GetRubberLinePoint() - from;
      if (const std::optional<OdGeVector3d> path = TrackedDirectionFrom(from))
        out = from + *path * a.real;
      else
        out = dir.length() > OdGeContext::gTol.equalPoint() ? from + dir.normal() * a.real : from;'''),
])
