#pragma once
// The engine's geometry sinks that text is drawn into: OdGiConveyorGeometry takes polylines
// and polygons in world coordinates; OdGiCommonDraw is what an entity draws itself through,
// its raw geometry a conveyor that takes the entity's own coordinates.
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdTypes.h"

typedef OdInt64 OdGsMarker;

class OdGiConveyorGeometry
{
public:
  virtual ~OdGiConveyorGeometry() = default;
  // numPoints vertices joined in order; normal: the plane they lie in, when known; extrusion:
  // the thickness they are swept along, when any.
  virtual void polylineProc(OdInt32 numPoints, const OdGePoint3d* vertices, const OdGeVector3d* normal = nullptr,
                            const OdGeVector3d* extrusion = nullptr, OdGsMarker marker = -1) = 0;
  // A filled polygon of numPoints vertices (closed by the last vertex being joined to the first).
  virtual void polygonProc(OdInt32 numPoints, const OdGePoint3d* vertices, const OdGeVector3d* normal = nullptr,
                           const OdGeVector3d* extrusion = nullptr) = 0;
};

class OdGiCommonDraw
{
public:
  virtual ~OdGiCommonDraw() = default;
  virtual OdGiConveyorGeometry& rawGeometry() const = 0;
};

// Flags of the text drawn through OdGiCommonDraw.
enum OdGiTextFlags : OdUInt32
{
  kOdGiRawText = 1   // the characters as they stand: no %% control codes read
};
