/*
 * Hands every filing call straight to the symbol table record base, so no view data of its own is
 * read or written here.
 */
#include "OdDbViewTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbSymbolTableRecord, "VIEW")

OdDbViewTableRecord::OdDbViewTableRecord() = default;

void OdDbViewTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
}

OdResult OdDbViewTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  return OdDbSymbolTableRecord::dwgInFields(f);
}

void OdDbViewTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
}

bool OdDbViewTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  // The base's answer tells the caller whether the code was taken.
  return OdDbSymbolTableRecord::dxfInField(f, code);
}
