#pragma once
// The drawing engine's input trackers seen as the program's: a command of the engine passes an
// OdEdInputTracker to a prompt entry (getPoint, getAngle, ...), which wraps it so that the
// program's prompt treats it as any other caller's tracker. The wrappers live on the stack of
// the entry and do not own the engine's tracker.
#include "CFxEdInputTracker.h"

class OdEdInputTracker;
class OdEdPointTracker;

class CFxDDUserTracker : public CFxEdInputTracker
{
public:
  // The engine's tracker may be null: the wrapper then passes nothing on.
  explicit CFxDDUserTracker(OdEdInputTracker* tracker) : m_tracker(tracker) {}
  QString Name() const override { return QStringLiteral("CFxDDUserTracker"); }
  // A tracker of values other than points takes no point updates.
  void SetValue(const OdGePoint3d& point) override { (void)point; }
  OdEdInputTracker* GetTracker() const { return m_tracker; }

private:
  OdEdInputTracker* m_tracker;
};

class CFxDDPointTracker : public CFxDDUserTracker
{
public:
  explicit CFxDDPointTracker(OdEdPointTracker* tracker);
  QString Name() const override { return QStringLiteral("CFxDDPointTracker"); }
  // Hands the point to the engine's point tracker (nothing without one).
  void SetValue(const OdGePoint3d& point) override;
  // Draws what the engine's tracker shows for its point (its preview curves).
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  OdEdPointTracker* m_pointTracker;
};
