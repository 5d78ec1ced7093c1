#pragma once
// The symbol table of named user coordinate systems.
#include "OdDbSymbolTable.h"

class OdDbUCSTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbUCSTable);
  OdDbUCSTable();
  const char* tableName() const override { return "UCS"; }
};

typedef OdSmartPtr<OdDbUCSTable> OdDbUCSTablePtr;
