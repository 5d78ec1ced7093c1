#pragma once
// CFxUserIOTracker: a prompt's own tracker around the tracker its caller handed in (may be
// null): the caller's tracker follows the cursor and draws through it, so that the prompt owns
// what the view shows and takes it away when its wait ends.
#include "CFxEdInputTracker.h"

class QPointF;

class CFxUserIOTracker : public CFxTracker
{
public:
  // The width in pixels of the icon drawn where a prompt tracks a point: that of the
  // object-snap markers.
  static constexpr int kTrackIconSize = 12;
  explicit CFxUserIOTracker(CFxEdInputTracker* inputTracker = nullptr) : m_inputTracker(inputTracker) {}
  QString Name() const override { return QStringLiteral("CFxUserIOTracker"); }
  void Update(const OdGePoint3d& cursor) override
  {
    if (m_inputTracker)
      m_inputTracker->Update(cursor);
  }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override
  {
    if (m_inputTracker)
      m_inputTracker->Draw(painter, worldToPixel);
  }
  CFxEdInputTracker* GetInputTracker() const { return m_inputTracker; }
  // The width in pixels at which the trackers of this prompt draw their track icons.
  virtual int GetTrackIconSize() const { return kTrackIconSize; }
  // Draws a track icon centred on a point of the view, size pixels wide: 5 the intersection
  // mark, 7 the apparent-intersection mark (the cross in a square), each followed by three dots
  // that tell that a second pick follows. Any other icon draws nothing.
  static void DrawTrackIcon(QPainter& painter, const QPointF& at, int icon, int size);

private:
  CFxEdInputTracker* m_inputTracker;
};
