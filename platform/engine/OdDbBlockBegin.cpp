/*
 * Writes the opening of a block definition to DXF and reads it back. Writing takes the values from
 * the block record that owns the entity, so the entity's own members are written only when the
 * owner does not open as such a record. Reading fills just those members.
 */
#include "OdDbBlockBegin.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbBlockBegin, OdDbEntity, "BLOCK")

OdDbBlockBegin::OdDbBlockBegin() = default;

void OdDbBlockBegin::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbEntity::dxfOutFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbBlockBegin"));
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(ownerId().openObject());
  if (btr.isNull())
  {
    f->wrString(2, m_name);
    f->wrInt16(70, m_flags);
    f->wrPoint3d(10, m_origin);
    f->wrString(3, m_name);
    f->wrString(1, m_path);
    return;
  }
  f->wrString(2, btr->getName());
  f->wrInt16(70, btr->blockFlags());
  f->wrPoint3d(10, btr->origin());
  f->wrString(3, btr->getName());
  f->wrString(1, btr->pathName());
  if (!btr->comments().isEmpty())
    f->wrString(4, btr->comments());
}

bool OdDbBlockBegin::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 2:
    m_name = f->rdString();
    return true;
  case 3:
    // Group 3 repeats the name of group 2, so it counts only while no name has been read.
    if (m_name.isEmpty())
      m_name = f->rdString();
    return true;
  case 70:
    m_flags = f->rdInt16();
    return true;
  case 10:
    m_origin = f->rdPoint3d();
    return true;
  case 1:
    m_path = f->rdString();
    return true;
  case 4:
    m_description = f->rdString();
    return true;
  default:
    return OdDbEntity::dxfInField(f, code);
  }
}
