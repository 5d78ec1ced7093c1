#pragma once
// The render library's abstract view extensions: CFxAbstractViewPE for graphics views, and
// the three for the drawing's viewports, viewport records and view records, which are also
// the drawing's abstract viewport data. The service object holds one of each and installs
// them on the engine's classes from start-up to shutdown.
#include "OdAbstractViewPE.h"
#include "OdDbAbstractViewportData.h"

class CFxAbstractViewPE : public OdAbstractViewPE
{
public:
  ODRX_DECLARE_MEMBERS(CFxAbstractViewPE);
};

class CFxAbstractViewportPE : public OdDbAbstractViewportData
{
public:
  ODRX_DECLARE_MEMBERS(CFxAbstractViewportPE);
};

class CFxAbstractViewportTableRecordPE : public OdDbAbstractViewportData
{
public:
  ODRX_DECLARE_MEMBERS(CFxAbstractViewportTableRecordPE);
};

class CFxAbstractViewTableRecordPE : public OdDbAbstractViewportData
{
public:
  ODRX_DECLARE_MEMBERS(CFxAbstractViewTableRecordPE);
};
