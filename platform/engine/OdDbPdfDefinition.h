#pragma once
// OdDbPdfDefinition: the class of PDF underlay definitions. This engine keeps the definitions
// of a drawing unread; the class is here to carry the key extension (OdPdfKeyPE) that turns
// rendered pages into rasters.
#include "OdRxObject.h"

class OdDbPdfDefinition : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbPdfDefinition);
};
