#pragma once
// OdDbLayoutPaperPE: the protocol extension of layouts that describes their paper. Declared by
// the engine; the program installs its own object on OdDbLayout.
#include "OdRxObject.h"

class OdDbLayoutPaperPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLayoutPaperPE);
};

typedef OdSmartPtr<OdDbLayoutPaperPE> OdDbLayoutPaperPEPtr;
