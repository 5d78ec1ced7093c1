#pragma once
// A trace (TRACE): drawn as a solid with the same four corners.
#include "OdDbSolid.h"

class OdDbTrace : public OdDbSolid
{
public:
  ODRX_DECLARE_MEMBERS(OdDbTrace);
  OdDbTrace();
};

typedef OdSmartPtr<OdDbTrace> OdDbTracePtr;
