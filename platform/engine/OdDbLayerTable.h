/*
 * Specialises the general symbol table by answering LAYER as its table name; lookup by name is
 * inherited.
 */
#pragma once
// The symbol table of layers.
#include "OdDbSymbolTable.h"

class OdDbLayerTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLayerTable);
  OdDbLayerTable();
  const char* tableName() const override { return "LAYER"; }
};

typedef OdSmartPtr<OdDbLayerTable> OdDbLayerTablePtr;
