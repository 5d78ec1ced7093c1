#pragma once
// CFxRasterImageExplodeOverrule: the overrule of raster images that will explode an image into
// the lines of its boundary. Registered for OdDbRasterImage from start-up to shutdown; it
// applies to raster images only and takes over no operation yet.
#include "OdRxOverrule.h"

class CFxRasterImageExplodeOverrule : public OdRxOverrule
{
public:
  bool isApplicable(const OdRxObject* overruledSubject) const override;
};
