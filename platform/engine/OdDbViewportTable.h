#pragma once
// The symbol table of model-space viewport configurations ("*ACTIVE" is the current one).
#include "OdDbSymbolTable.h"

class OdDbViewportTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTable);
  OdDbViewportTable();
  const char* tableName() const override { return "VPORT"; }

  // Makes a record of this table the viewport of model space that is current: model space's
  // layout takes it as its active viewport. OdError(eInvalidInput) for anything else.
  void SetActiveViewport(const OdDbObjectId& viewportId);
};

typedef OdSmartPtr<OdDbViewportTable> OdDbViewportTablePtr;
