#pragma once
// The symbol table of dimension styles.
#include "OdDbSymbolTable.h"

class OdDbDimStyleTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTable);
  OdDbDimStyleTable();
  const char* tableName() const override { return "DIMSTYLE"; }
};

typedef OdSmartPtr<OdDbDimStyleTable> OdDbDimStyleTablePtr;
