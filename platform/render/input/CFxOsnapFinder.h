#pragma once
// CFxOsnapFinder: the object-snap points of the entities near a pick: end points, midpoints,
// centres, nodes, quadrants, intersections, the nearest point, the perpendicular from a base
// point. Candidates are the entities within the aperture around the pick, found through the
// view's pick source (its spatial index); among their snap points of the asked kind within the
// aperture (centres and perpendicular feet wherever they lie), the one closest to the pick wins.
#include <QPointF>
#include <optional>
#include "OdGePoint3d.h"

#include <vector>

class CFxPickSource;
class OdDbEntity;

class CFxOsnapFinder
{
public:
  enum Mode { kEnd, kMid, kCenter, kNode, kQuadrant, kIntersection, kNearest, kPerpendicular };

  // The snap point, or none when no entity within the aperture (drawing units) has one.
  // kPerpendicular needs the base point the perpendicular is dropped from.
  static std::optional<OdGePoint3d> Find(const CFxPickSource& source, Mode mode, const QPointF& pick, double aperture,
                                         const std::optional<OdGePoint3d>& base = std::nullopt);

  // The points by which an entity is edited (its grips): end points and vertices, midpoints,
  // centres, the quadrants of full circles and nodes, each once, in that order.
  static std::vector<OdGePoint3d> GripPoints(const OdDbEntity* entity);
};
