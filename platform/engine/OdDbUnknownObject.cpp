/*
 * Files the record name after the base object's fields and reads it back in the same order,
 * leaving tags alone.
 */
#include "OdDbUnknownObject.h"

#include "OdDbDwgFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbUnknownObject, OdDbObject, "")

OdDbUnknownObject::OdDbUnknownObject() = default;

void OdDbUnknownObject::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrString(m_recordName);
}

OdResult OdDbUnknownObject::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  m_recordName = f->rdString();
  return eOk;
}
