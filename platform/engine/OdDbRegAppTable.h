#pragma once
// The symbol table of registered application names of extended data.
#include "OdDbSymbolTable.h"

class OdDbRegAppTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbRegAppTable);
  OdDbRegAppTable();
  const char* tableName() const override { return "APPID"; }
};

typedef OdSmartPtr<OdDbRegAppTable> OdDbRegAppTablePtr;
