#include "CFxUserIOExtendedIntersectionTracker.h"

#include <QPainter>
#include <QTransform>
#include <climits>
#include <cmath>
#include "CFxInputPointManagerImpl.h"
#include "CFxUserIOTracker.h"
#include "OdError.h"

CFxUserIOExtendedIntersectionTracker::CFxUserIOExtendedIntersectionTracker(CFxInputPointManagerImpl& manager,
                                                                           CFxTracker* lineTracker, int mode)
  : m_manager(manager), m_line(lineTracker), m_mode(mode)
{
}

void CFxUserIOExtendedIntersectionTracker::Update(const OdGePoint3d& cursor)
{
  if (m_line)
    m_line->Update(cursor);
  Track();
}

void CFxUserIOExtendedIntersectionTracker::Track()
{
  try {
    Search();
  } catch (const OdError&) {
    // An entity that cannot be read: nothing found at this cursor.
  } catch (const std::exception&) {
  }
}

void CFxUserIOExtendedIntersectionTracker::Search()
{
  if (m_mode != CFxOsnapFinder::kIntersection && m_mode != CFxOsnapFinder::kApparent)
    return;
  const OdGePoint3d cursor = m_manager.GetPrimaryPoint();
  const QPointF pick(cursor.x, cursor.y);
  const CFxPickSource* source = m_manager.OsnapSource();
  const double aperture = m_manager.OsnapAperture();
  if (!m_firstPicked) {
    m_firstPath = OdDbObjectId();
    m_mark.reset();
    m_found = false;
    // An ordinary snap point under the cursor is the answer at once.
    if (const std::optional<CFxOsnapFinder::Snap>& snap = m_manager.GetOsnapPoint(false)) {
      m_result = snap->point;
      m_found = true;
      return;
    }
    if (!source)
      return;
    m_firstPath = CFxOsnapFinder::SingleCurveAt(*source, pick, aperture);
    m_firstPick = cursor;
    if (!m_firstPath.isNull())
      if (const std::optional<CFxOsnapFinder::Snap> on =
              CFxOsnapFinder::FindAmong({ m_firstPath }, 1 << (CFxOsnapFinder::kNearest - 1), pick, aperture))
        m_mark = on->point;
    return;
  }
  // The second curve: searched again only when the cursor moved.
  if (m_found && cursor.isEqualTo(m_lastCursor))
    return;
  if (!source || m_firstPath.isNull())
    return;
  const OdDbObjectId second = CFxOsnapFinder::SingleCurveAt(*source, pick, aperture);
  m_lastCursor = cursor;
  if (second.isNull())
    return;  // found and the result keep what they were
  m_secondPath = second;
  const std::vector<OdGePoint3d> points =
      CFxOsnapFinder::ExtendedIntersections(m_firstPath, QPointF(m_firstPick.x, m_firstPick.y), second, pick,
                                            m_mode == CFxOsnapFinder::kIntersection);
  if (points.empty())
    return;
  // The crossing nearest the cursor (the first of equal ones).
  double best = INFINITY;
  for (const OdGePoint3d& p : points) {
    const double d = std::fabs(p.x - cursor.x) + std::fabs(p.y - cursor.y);
    if (d < best) {
      best = d;
      m_result = p;
    }
  }
  m_found = true;
  CFxOsnapFinder::Snap snap;
  snap.mode = CFxOsnapFinder::Mode(m_mode);
  snap.point = m_result;
  snap.id = second;
  m_manager.SetOsnapPoint(snap);
}

void CFxUserIOExtendedIntersectionTracker::Draw(QPainter& painter, const QTransform& worldToPixel) const
{
  if (m_line)
    m_line->Draw(painter, worldToPixel);
  // The first curve, while it is being pointed at: the track icon of the mode, at the size the
  // prompt's own tracker draws its icons.
  if (m_firstPicked || m_firstPath.isNull() || !m_mark)
    return;
  const auto* prompt = dynamic_cast<const CFxUserIOTracker*>(m_line);
  const int size = prompt ? prompt->GetTrackIconSize() : CFxUserIOTracker::kTrackIconSize;
  CFxUserIOTracker::DrawTrackIcon(painter, worldToPixel.map(QPointF(m_mark->x, m_mark->y)),
                                  m_mode == CFxOsnapFinder::kIntersection ? 5 : 7, size);
}
