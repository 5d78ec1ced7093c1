#pragma once
// CFxFrameTracker: the rubber band of an area selection from the points given so far to the
// cursor. A rectangle from a first corner: a window (the cursor right of the corner) is drawn
// solid, a crossing dashed, unless the colour mode fixes one of them (or -1: both the same way).
// A polygon from its vertices is drawn closed, a fence (crossline) as an open line.
#include <vector>
#include "CFxTracker.h"

class CFxFrameTracker : public CFxTracker
{
public:
  enum _FrameMode { kRectangle = 0, kPolygon = 1, kFence = 2 };
  enum _ColorMode { kPlain = -1, kByDirection = -2, kWindow = 1, kCrossing = 2 };
  explicit CFxFrameTracker(const OdGePoint3d& corner, _ColorMode colorMode = kByDirection)
    : m_vertices{ corner }, m_cursor(corner), m_colorMode(colorMode) {}
  CFxFrameTracker(const std::vector<OdGePoint3d>& vertices, _FrameMode frameMode, _ColorMode colorMode)
    : m_vertices(vertices), m_cursor(vertices.empty() ? OdGePoint3d() : vertices.back()), m_frameMode(frameMode),
      m_colorMode(colorMode) {}
  QString Name() const override { return QStringLiteral("CFxFrameTracker"); }
  void Update(const OdGePoint3d& cursor) override { m_cursor = cursor; }
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;
  bool IsCrossing() const
  {
    return m_colorMode == kCrossing || (m_colorMode == kByDirection && m_cursor.x < Corner().x);
  }
  const OdGePoint3d& Corner() const { return m_vertices.empty() ? m_cursor : m_vertices.front(); }
  const OdGePoint3d& Cursor() const { return m_cursor; }
  _FrameMode FrameMode() const { return m_frameMode; }

private:
  std::vector<OdGePoint3d> m_vertices;
  OdGePoint3d m_cursor;
  _FrameMode m_frameMode = kRectangle;
  _ColorMode m_colorMode;
};
