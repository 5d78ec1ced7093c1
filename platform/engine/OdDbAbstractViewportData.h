#pragma once
// OdDbAbstractViewportData: the abstract view extension of the drawing's viewports and view
// records, with the data only those have. Declared by the engine, supplied by the render
// library.
#include "OdAbstractViewPE.h"

class OdDbAbstractViewportData : public OdAbstractViewPE
{
public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewportData);
};

typedef OdSmartPtr<OdDbAbstractViewportData> OdDbAbstractViewportDataPtr;
