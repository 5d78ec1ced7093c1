/*
 * Passes the filing of a dimension style straight to its base class, adding no fields of its own.
 * The DIM* values are reached through dxfExtraTags instead, as OdDbDimension::styleSizes does.
 */
#include "OdDbDimStyleTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, "DIMSTYLE")

OdDbDimStyleTableRecord::OdDbDimStyleTableRecord() = default;

void OdDbDimStyleTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
}

OdResult OdDbDimStyleTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  return OdDbSymbolTableRecord::dwgInFields(f);
}

void OdDbDimStyleTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
}

bool OdDbDimStyleTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  return OdDbSymbolTableRecord::dxfInField(f, code);
}
