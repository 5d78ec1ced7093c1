#pragma once
// CFxOsnapFinder: the object-snap points of the entities near a pick: end points, midpoints,
// centres, nodes, quadrants, intersections (on the curves, or where their extensions cross),
// insertion points, perpendicular feet and tangent points from a base point, the nearest point,
// points on the extension of a curve and on the parallel of a line through a base point.
// Candidates are the entities within the aperture around the pick, found through the view's
// pick source (its spatial index); block references give their nested entities as their
// transformation places them. Among the snap points of the asked kinds within the aperture
// (centres, perpendicular feet and tangent points of the curve under the pick wherever they
// lie), the one closest to the pick wins.
#include <QPointF>
#include <optional>
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <vector>

class CFxPickSource;
class OdDbEntity;

class CFxOsnapFinder
{
public:
  // The kernel's object-snap modes (CFxOsnapPoint::OsnapMode); the OSMODE bit of a mode m is
  // 1 << (m - 1).
  enum Mode
  {
    kNone = 0, kEnd = 1, kMid = 2, kCenter = 3, kNode = 4, kQuadrant = 5, kIntersection = 6, kInsertion = 7,
    kPerpendicular = 8, kTangent = 9, kNearest = 10, kQuick = 11, kApparent = 12, kExtension = 13, kParallel = 14
  };
  // OSMODE bit 16384: running snaps are off (the modes stay chosen).
  static constexpr int kOsmodeOff = 16384;
  // Every running mode OSMODE can name.
  static constexpr int kOsmodeAll = 0x3FFF & ~(1 << (kQuick - 1));

  struct Snap
  {
    Mode mode = kNone;
    OdGePoint3d point;
    OdDbObjectId id;  // the entity (the block reference for a nested one); null for crossings
  };

  // What a search knows besides the pick: the base point of the prompt (perpendicular,
  // tangent, parallel) and the curves the user acquired by pausing over them (extension and
  // parallel look along these, wherever the pick is).
  struct Context
  {
    std::optional<OdGePoint3d> base;
    std::vector<OdDbObjectId> acquired;
  };

  // The snap point, or none when no entity within the aperture (drawing units) has one.
  // kPerpendicular and kTangent need the base point they are dropped from.
  static std::optional<OdGePoint3d> Find(const CFxPickSource& source, Mode mode, const QPointF& pick, double aperture,
                                         const std::optional<OdGePoint3d>& base = std::nullopt);
  // The running snap of the modes whose OSMODE bits are set (bit 16384 disables them all): a
  // point snap (end, middle, node, quadrant, intersection, insertion, apparent intersection)
  // closest to the pick first, then the centre of the curve under the pick, then perpendicular
  // and tangent, extension and parallel, and the nearest point last.
  static std::optional<Snap> FindRunning(const CFxPickSource& source, int osmode, const QPointF& pick,
                                         double aperture, const Context& context = {});
  // The same search over the given entities without the index (each opened and tried).
  static std::optional<Snap> FindAmong(const std::vector<OdDbObjectId>& ids, int osmode, const QPointF& pick,
                                       double aperture, const Context& context = {});

  // ---- Two picks (the extended intersection). The entity under the pick that has a curve there
  // (a block reference counts as one entity); null when none has, or more than one.
  static OdDbObjectId SingleCurveAt(const CFxPickSource& source, const QPointF& pick, double aperture);
  // Where the piece of the first entity nearest its pick and the piece of the second nearest its
  // pick meet once both are extended (lines without end, arcs as their whole circles or
  // ellipses), at the first piece's height there. In space (inSpace) they meet only where
  // their heights are the same; else where they seem to meet seen from above. Empty when they
  // do not meet or an entity cannot be opened.
  static std::vector<OdGePoint3d> ExtendedIntersections(const OdDbObjectId& first, const QPointF& firstPick,
                                                        const OdDbObjectId& second, const QPointF& secondPick,
                                                        bool inSpace = true);

  // The points by which an entity is edited (its grips): end points and vertices, midpoints,
  // centres, the quadrants of full circles and nodes, each once, in that order.
  static std::vector<OdGePoint3d> GripPoints(const OdDbEntity* entity);
};
