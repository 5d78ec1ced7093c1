#include "CFxRasterImageExplodeOverrule.h"

#include "OdDbLine.h"
#include "OdDbRasterImage.h"

bool CFxRasterImageExplodeOverrule::isApplicable(const OdRxObject* overruledSubject) const
{
  return overruledSubject && overruledSubject->isKindOf(OdDbRasterImage::desc());
}

OdArray<OdGePoint3d> CFxRasterImageExplodeOverrule::boundaryOf(const OdDbRasterImage& image)
{
  const OdGePoint3d origin = image.origin();
  const OdGeVector3d u = image.uVector() * image.imageSize().x;
  const OdGeVector3d v = image.vVector() * image.imageSize().y;
  OdArray<OdGePoint3d> vertices;
  vertices.push_back(origin);
  vertices.push_back(origin + u);
  vertices.push_back(origin + u + v);
  vertices.push_back(origin + v);
  vertices.push_back(origin);
  return vertices;
}

OdResult CFxRasterImageExplodeOverrule::explodeBoundary(const OdArray<OdGePoint3d>& vertices,
                                                        OdArray<OdRxObjectPtr>& entitySet)
{
  if (vertices.size() < 2)
    return eNotApplicable;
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
  if (!image)
    return eNotApplicable;
  return explodeBoundary(boundaryOf(*image), entitySet);
}
