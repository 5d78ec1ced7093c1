/*
 * Implements a symbol table record without fields of its own: each filing override passes straight
 * to OdDbSymbolTableRecord, so the base class settles what is written, what is read and which
 * result comes back.
 */
#include "OdDbRegAppTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, "APPID")

OdDbRegAppTableRecord::OdDbRegAppTableRecord() = default;

void OdDbRegAppTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
}

OdResult OdDbRegAppTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  return OdDbSymbolTableRecord::dwgInFields(f);
}

void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
}

bool OdDbRegAppTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  return OdDbSymbolTableRecord::dxfInField(f, code);
}
