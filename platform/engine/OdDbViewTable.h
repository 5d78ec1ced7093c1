#pragma once
// The symbol table of named views.
#include "OdDbSymbolTable.h"

class OdDbViewTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbViewTable);
  OdDbViewTable();
  const char* tableName() const override { return "VIEW"; }
};

typedef OdSmartPtr<OdDbViewTable> OdDbViewTablePtr;
