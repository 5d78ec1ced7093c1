#pragma once
// CFxRasterImageExplodeOverrule: the overrule of raster images that explodes an image into the
// lines of its boundary (OdDbRasterImage::getVertices: the clip boundary of a clipped image,
// else its frame). Registered for OdDbRasterImage from start-up to shutdown; it applies to
// raster images only.
#include "OdArray.h"
#include "OdGePoint3d.h"
#include "OdResult.h"
#include "OdDbTransformOverrule.h"

class OdDbEntity;
class OdDbRasterImage;

class CFxRasterImageExplodeOverrule : public OdDbTransformOverrule
{
public:
  bool isApplicable(const OdRxObject* overruledSubject) const override;

  // One new line for each pair of consecutive boundary vertices, appended to the entity set;
  // eOk with at least two vertices, eNotApplicable (4) otherwise or for another entity.
  OdResult explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet) const override;
  // The lines between consecutive vertices, as explode makes them.
  static OdResult explodeBoundary(const OdArray<OdGePoint3d>& vertices, OdArray<OdRxObjectPtr>& entitySet);
};
