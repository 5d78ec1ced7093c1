#pragma once
// The symbol table of model-space viewport configurations ("*ACTIVE" is the current one).
#include "OdDbSymbolTable.h"

class OdDbViewportTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTable);
  OdDbViewportTable();
  const char* tableName() const override { return "VPORT"; }
};

typedef OdSmartPtr<OdDbViewportTable> OdDbViewportTablePtr;
