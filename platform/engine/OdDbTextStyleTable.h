#pragma once
// The symbol table of text styles.
#include "OdDbSymbolTable.h"

class OdDbTextStyleTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTable);
  OdDbTextStyleTable();
  const char* tableName() const override { return "STYLE"; }
};

typedef OdSmartPtr<OdDbTextStyleTable> OdDbTextStyleTablePtr;
