/*
 * Explodes a raster image into separate lines along its boundary: explode fetches the vertices
 * from the image and explodeBoundary joins each to the next.
 */
#include "CFxRasterImageExplodeOverrule.h"

#include "OdDbLine.h"
#include "OdDbRasterImage.h"

bool CFxRasterImageExplodeOverrule::isApplicable(const OdRxObject* overruledSubject) const
{
  return overruledSubject && overruledSubject->isKindOf(OdDbRasterImage::desc());
}

OdResult CFxRasterImageExplodeOverrule::explodeBoundary(const OdArray<OdGePoint3d>& vertices,
                                                        OdArray<OdRxObjectPtr>& entitySet)
{
  if (vertices.size() < 2)
    return eNotApplicable;
  // No line joins the last vertex to the first, so the outline closes only if the list repeats its
  // first point: five vertices give four lines.
  for (unsigned i = 0; i + 1 < vertices.size(); ++i) {
    OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
    line->setStartPoint(vertices[i]);
    line->setEndPoint(vertices[i + 1]);
    entitySet.push_back(OdRxObjectPtr(line.get()));
  }
  return eOk;
}

OdResult CFxRasterImageExplodeOverrule::explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet) const
{
  const OdDbRasterImage* image = dynamic_cast<const OdDbRasterImage*>(entity);
  // The cast also yields null for a null entity, so that case ends here too.
  if (!image)
    return eNotApplicable;
  OdArray<OdGePoint3d> vertices;
  image->getVertices(vertices);
  return explodeBoundary(vertices, entitySet);
}
