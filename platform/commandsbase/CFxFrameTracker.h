#pragma once
// CFxFrameTracker: the rectangle from a first corner to the cursor. A window (the cursor right
// of the corner) is drawn solid, a crossing dashed; colour mode -1 draws both the same way.
#include "CFxTracker.h"

class CFxFrameTracker : public CFxTracker
{
public:
  enum _FrameMode { kRectangle = 0, kPolygon = 1, kFence = 2 };
  enum _ColorMode { kPlain = -1, kByDirection = -2 };
  explicit CFxFrameTracker(const OdGePoint3d& corner, _ColorMode colorMode = kByDirection)
    : m_corner(corner), m_cursor(corner), m_colorMode(colorMode) {}
  QString Name() const override { return QStringLiteral("CFxFrameTracker"); }
  void Update(const OdGePoint3d& cursor) override { m_cursor = cursor; }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;
  bool IsCrossing() const { return m_colorMode == kByDirection && m_cursor.x < m_corner.x; }
  const OdGePoint3d& Corner() const { return m_corner; }
  const OdGePoint3d& Cursor() const { return m_cursor; }

private:
  OdGePoint3d m_corner;
  OdGePoint3d m_cursor;
  _ColorMode m_colorMode;
};
