#pragma once
// The symbol table of block definitions (model and paper space among them).
#include "OdDbSymbolTable.h"

class OdDbBlockTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBlockTable);
  OdDbBlockTable();
  const char* tableName() const override { return "BLOCK_RECORD"; }
};

typedef OdSmartPtr<OdDbBlockTable> OdDbBlockTablePtr;
