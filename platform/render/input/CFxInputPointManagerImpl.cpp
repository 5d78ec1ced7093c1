#include "CFxInputPointManagerImpl.h"

#include "CFxDraftingAids.h"
#include "CFxCustomEventType.h"

#include <QEvent>

#include <QPainter>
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
