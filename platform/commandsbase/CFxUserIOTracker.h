#pragma once
// CFxUserIOTracker: a prompt's own tracker around the tracker its caller handed in (may be
// null): the caller's tracker follows the cursor and draws through it, so that the prompt owns
// what the view shows and takes it away when its wait ends.
#include "CFxEdInputTracker.h"

class CFxUserIOTracker : public CFxTracker
{
public:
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

private:
  CFxEdInputTracker* m_inputTracker;
};
