#include "CFxRasterImageExplodeOverrule.h"

#include "OdDbRasterImage.h"

bool CFxRasterImageExplodeOverrule::isApplicable(const OdRxObject* overruledSubject) const
{
  return overruledSubject && overruledSubject->isKindOf(OdDbRasterImage::desc());
}
