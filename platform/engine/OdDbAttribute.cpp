#include "OdDbAttribute.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbAttribute, OdDbText, "ATTRIB")

OdDbAttribute::OdDbAttribute() = default;

void OdDbAttribute::setTag(const OdString& tag)
{
  assertWriteEnabled();
  m_tag = tag;
}


void OdDbAttribute::setInvisible(bool invisible)
{
  assertWriteEnabled();
  m_flags = static_cast<OdInt16>(invisible ? (m_flags | 1) : (m_flags & ~1));
}

void OdDbAttribute::setConstant(bool constant)
{
  assertWriteEnabled();
  m_flags = static_cast<OdInt16>(constant ? (m_flags | 2) : (m_flags & ~2));
}

void OdDbAttribute::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbText::dwgOutFields(f);
  f->wrString(m_tag);
  f->wrString(m_prompt);
  f->wrInt16(m_flags);
  f->wrInt16(m_fieldLength);
  f->wrBool(m_lock);
}

OdResult OdDbAttribute::dwgInFields(OdDbDwgFiler* f)
{
  OdDbText::dwgInFields(f);
  m_tag = f->rdString();
  m_prompt = f->rdString();
  m_flags = f->rdInt16();
  m_fieldLength = f->rdInt16();
  m_lock = f->rdBool();
  return eOk;
}

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* f) const
{
  dxfOutTextFields(f);
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbAttribute"));

  f->wrString(2, m_tag);
  f->wrInt16(70, m_flags);
  if (m_fieldLength != 0)
    f->wrInt16(73, m_fieldLength);
  if (m_vmode != 0)
    f->wrInt16(74, m_vmode);
  if (m_lock)
    f->wrBool(280, true);
}

bool OdDbAttribute::dxfInField(OdDbDxfFiler* f, int code)
{
  // R12 files have no subclass markers: there 73 is the field length too.
  const OdString sub = f->currentSubclass();
  const bool own = sub.isEmpty() || sub.qstr().startsWith(QLatin1String("AcDbAttribute"));
  if (own)
  {
    switch (code)
    {
    case 2:
      m_tag = f->rdString();
      return true;
    case 3:
      m_prompt = f->rdString();
      return true;
    case 70:
      m_flags = f->rdInt16();
      return true;
    case 73:
      m_fieldLength = f->rdInt16();
      return true;
    case 74:
      m_vmode = f->rdInt16();
      return true;
    case 280:
      m_lock = f->rdInt16() != 0;
      return true;
    default:
      break;
    }
  }
  return OdDbText::dxfInField(f, code);
}
