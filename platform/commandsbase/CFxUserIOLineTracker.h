#pragma once
// CFxUserIOLineTracker: the rubber line from a base point to the cursor, over what the caller's
// tracker (if any) draws; solid, or dashed when the prompt asks it so (init flag 0x20).
#include "CFxUserIOTracker.h"

class CFxUserIOLineTracker : public CFxUserIOTracker
{
public:
  explicit CFxUserIOLineTracker(const OdGePoint3d& base, CFxEdInputTracker* inputTracker = nullptr,
                                bool dashed = false)
    : CFxUserIOTracker(inputTracker), m_base(base), m_cursor(base), m_dashed(dashed)
  {
  }
  QString Name() const override { return QStringLiteral("CFxUserIOLineTracker"); }
  void Update(const OdGePoint3d& cursor) override
  {
    m_cursor = cursor;
    CFxUserIOTracker::Update(cursor);
  }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;
  const OdGePoint3d& Base() const { return m_base; }
  const OdGePoint3d& Cursor() const { return m_cursor; }
  bool IsDashed() const { return m_dashed; }

private:
  OdGePoint3d m_base;
  OdGePoint3d m_cursor;
  bool m_dashed;
};
