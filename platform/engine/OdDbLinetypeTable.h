/*
 * Differs from the general symbol table in its type and its table name, LTYPE.
 */
#pragma once
// The symbol table of linetypes.
#include "OdDbSymbolTable.h"

class OdDbLinetypeTable : public OdDbSymbolTable
{
public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTable);
  OdDbLinetypeTable();
  const char* tableName() const override { return "LTYPE"; }
};

typedef OdSmartPtr<OdDbLinetypeTable> OdDbLinetypeTablePtr;
