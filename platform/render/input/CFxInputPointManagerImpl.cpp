#include "CFxInputPointManagerImpl.h"

#include "CFxDraftingAids.h"
#include "CFxCustomEventType.h"

#include <QEvent>

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

void CFxInputPointManagerImpl::AddTracker(CFxTracker* tracker)
{
  if (tracker && !HasTracker(tracker)) {
    m_trackers.push_back(tracker);
    tracker->Update(m_primary);
    InvalidateOverlay();
  }
}

void CFxInputPointManagerImpl::RemoveTracker(CFxTracker* tracker)
{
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
  return CFxDraftingAids::Constrain(point, m_base ? &*m_base : nullptr, settings);
}

void CFxInputPointManagerImpl::SetCurrentOSMODE(int osmode)
{
  if (m_osmode == osmode)
    return;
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
  for (const CFxOsnapFinder::Snap& p : m_otrackPoints)
    if (p.point.isEqualTo(point.point))
      return;
  m_otrackPoints.push_back(point);
  if (m_otrackPoints.size() > kAcquiredLimit)
    m_otrackPoints.erase(m_otrackPoints.begin());
  if (show)
    InvalidateOverlay();
}

void CFxInputPointManagerImpl::SetOsnapPoint(const std::optional<CFxOsnapFinder::Snap>& snap)
{
  m_osnap = snap;
  InvalidateOverlay();
}

OdGePoint3d CFxInputPointManagerImpl::InputPoint(const OdGePoint3d& cursor, const OdDbDatabase* database)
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
}

void CFxInputPointManagerImpl::DrawOsnapMarker(QPainter& painter, const QTransform& worldToPixel) const
{
  if (!m_osnap)
    return;
  DrawMarker(painter, m_osnap->mode, worldToPixel.map(QPointF(m_osnap->point.x, m_osnap->point.y)));
}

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
  for (CFxTracker* t : trackers)
    if (HasTracker(t))
      t->Update(cursor);
  if (!m_trackers.empty())
    InvalidateOverlay();
}

void CFxInputPointManagerImpl::UpdateTrackers(const QEvent& event)
{
  const int type = int(event.type());
  if (type == EVENT_ORTHOMODE_CHANGED || type == EVENT_INPUT_OTHER
      || (type >= EVENT_INPUT_FIRST && type <= EVENT_INPUT_LAST))
    UpdateTrackers(m_primary);
}

void CFxInputPointManagerImpl::UpdateTrackers(const QKeyEvent& key)
{
  m_hitTest.SetSkipKeyboardInput(false);
  // A copy: a tracker may remove itself (or another) while it handles the key.
  const std::vector<CFxTracker*> trackers = m_trackers;
  for (CFxTracker* t : trackers) {
    if (HasTracker(t) && t->DoAction(key)) {
      m_hitTest.SetSkipKeyboardInput(true);
      InvalidateOverlay();
      return;
    }
  }
}

void CFxInputPointManagerImpl::DrawTrackers(QPainter& painter, const QTransform& worldToPixel) const
{
  for (const CFxTracker* t : m_trackers)
    t->Draw(painter, worldToPixel);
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
  if (selected.size() > kGripEntityLimit)
    m_grips.Clear();
  else
    m_grips.UpdateAll(selected);
  if (m_hotGrip && std::find(selected.begin(), selected.end(), m_hotGrip->id) == selected.end())
    m_hotGrip.reset();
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
    const bool hot = m_hotGrip && m_hotGrip->id == g.id && m_hotGrip->point.isEqualTo(g.point);
    painter.setBrush(hot ? QColor(230, 30, 30) : QColor(30, 90, 230));
    const QPointF c = worldToPixel.map(QPointF(g.point.x, g.point.y));
    painter.drawRect(QRectF(c.x() - kHalf, c.y() - kHalf, 2 * kHalf, 2 * kHalf));
  }
  painter.restore();
}

void CFxInputPointManagerImpl::AddInputContextReactor(CFxInputContextReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CFxInputPointManagerImpl::RemoveInputContextReactor(CFxInputContextReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CFxInputPointManagerImpl::FireBeginPrompt(CFxInputContextReactor::PromptKind kind, const QString& prompt)
{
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
