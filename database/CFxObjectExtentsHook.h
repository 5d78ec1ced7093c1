#pragma once
// CFxObjectExtentsHook: the extents part of the program's database-library hook. It measures
// lines, construction lines, rays, arcs, circles, ellipses, the three polylines and splines
// from their geometry, widened by their thickness, keeps what it measured per object (one
// slot per extents mode) until the object changes, and asks the engine's own extents of
// every other object. An object that is being changed is always measured afresh.
#include "CFxDbExtension.h"
#include "CFxExtentsCache.h"

class OdDbEntity;

class CFxObjectExtentsHook : public CFxDbExtension
{
public:
  void resetObjectCaches(void* ignored, OdDbObject* object) override;
  void resetObjectCache(void* ignored, OdDbObject* object) override;

  OdResult getObjectExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache) override;
  OdResult getBlockReferenceExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache) override;
  OdResult getSplineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache) override;
  OdResult get3dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
  OdResult get2dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
  OdResult getPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
  OdResult getEllipseExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache) override;
  OdResult getCircleExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache) override;
  OdResult getArcExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache) override;
  OdResult getRayExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode) override;
  OdResult getXlineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode) override;
  OdResult getLineExtents(const OdDbObject* object, OdGeExtents3d& extents) override;
  // The engine stand-in keeps no graphics cache nodes: never applicable.
  OdResult getGraphicsNodeExtents(const OdDbObject* object, OdGeExtents3d& extents) override;

  const CFxExtentsCache& extentsCache() const { return m_cache; }

private:
  // Geometry of one kind into the extents; false when it cannot be measured.
  using Measure = bool (*)(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode);
  // The cached-curve sequence: cache, measure, validity, thickness, store.
  OdResult cachedCurveExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache,
                              Measure measure);
  // The engine's own extents of the object: eOk when valid, else eInvalidExtents.
  static OdResult fastExtents(const OdDbObject* object, OdGeExtents3d& extents);
  static bool isBeingChanged(const OdDbObject* object);

  CFxExtentsCache m_cache;
};
