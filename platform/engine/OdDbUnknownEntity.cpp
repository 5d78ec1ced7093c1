#include "OdDbUnknownEntity.h"

#include "OdDbDwgFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbUnknownEntity, OdDbEntity, "")

OdDbUnknownEntity::OdDbUnknownEntity() = default;

void OdDbUnknownEntity::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbEntity::dwgOutFields(f);
  f->wrString(m_recordName);
}

OdResult OdDbUnknownEntity::dwgInFields(OdDbDwgFiler* f)
{
  OdDbEntity::dwgInFields(f);
  m_recordName = f->rdString();
  return eOk;
}
