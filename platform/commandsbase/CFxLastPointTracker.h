#pragma once
// CFxLastPointTracker: the point recalled from the input history while a point prompt waits,
// shown as the last point; none when nothing is recalled.
#include "OdGePoint3d.h"

#include <optional>

class CFxLastPointTracker
{
public:
  void SetVertexPoint(const std::optional<OdGePoint3d>& point) { m_vertex = point; }
  const std::optional<OdGePoint3d>& GetVertexPoint() const { return m_vertex; }

private:
  std::optional<OdGePoint3d> m_vertex;
};
