#pragma once
// CFxLastPointTracker: the point recalled from the input history while a point prompt waits,
// shown over the view as the last point (a marked cross); nothing when none is recalled.
#include "CFxTracker.h"
#include "OdGePoint3d.h"

#include <optional>

class CFxLastPointTracker : public CFxTracker
{
public:
  QString Name() const override { return QStringLiteral("CFxLastPointTracker"); }
  void SetVertexPoint(const std::optional<OdGePoint3d>& point) { m_vertex = point; }
  const std::optional<OdGePoint3d>& GetVertexPoint() const { return m_vertex; }
  // Half the marker's size in pixels.
  static constexpr int kHalfSize = 5;
  void Draw(QPainter& painter, const QTransform& worldToPixel) const override;

private:
  std::optional<OdGePoint3d> m_vertex;
};
