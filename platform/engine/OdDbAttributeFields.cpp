/*
 * Files the data that attributes and attribute definitions share. DWG is a plain sequence, the
 * same for both; DXF has optional groups, and reading them depends on the current subclass and on
 * whether the tag has been read.
 */
#include "OdDbAttributeFields.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDb.h"

void OdDbAttributeFields::dwgOut(OdDbDwgFiler* f) const
{
  f->wrString(tag);
  f->wrString(prompt);
  f->wrInt16(flags);
  f->wrInt16(fieldLength);
  f->wrBool(lock);
  // Flag and number both go out even without a version, so the sequence keeps its shape for dwgIn.
  f->wrBool(hasVersion);
  f->wrInt16(version);
}

void OdDbAttributeFields::dwgIn(OdDbDwgFiler* f)
{
  tag = f->rdString();
  prompt = f->rdString();
  flags = f->rdInt16();
  fieldLength = f->rdInt16();
  lock = f->rdBool();
  hasVersion = f->rdBool();
  version = f->rdInt16();
}

void OdDbAttributeFields::dxfOut(OdDbDxfFiler* f, bool withPrompt, OdInt16 verticalMode) const
{
  // This must precede the tag, since dxfIn takes a 280 for the version only before group 2.
  if (hasVersion && f->dwgVersion() >= OdDb::vAC24)
    f->wrInt16(280, version);
  if (withPrompt)
    f->wrString(3, prompt);
  f->wrString(2, tag);
  f->wrInt16(70, flags);
  if (fieldLength != 0)
    f->wrInt16(73, fieldLength);
  if (verticalMode != 0)
    f->wrInt16(74, verticalMode);
  if (lock)
    f->wrBool(280, true);
}

bool OdDbAttributeFields::dxfIn(OdDbDxfFiler* f, int code, OdInt16& verticalMode)
{
  // R12 files have no subclass markers: there 73 is the field length too.
  const OdString sub = f->currentSubclass();
  // The prefix also fits AcDbAttributeDefinition. In another subclass the value is left unread, so
  // the caller can offer the code to its base class.
  if (!sub.isEmpty() && !sub.qstr().startsWith(QLatin1String("AcDbAttribute")))
    return false;
  switch (code)
  {
  case 2:
    tag = f->rdString();
    m_tagRead = true;
    return true;
  case 3:
    prompt = f->rdString();
    return true;
  case 70:
    flags = f->rdInt16();
    return true;
  case 73:
    fieldLength = f->rdInt16();
    return true;
  case 74:
    verticalMode = f->rdInt16();
    return true;
  case 280:
    // Group 280 has two meanings, told apart by position. In the run 280 = 0, 2 = NAME, 280 = 1
    // the first gives version 0, and the last, after the tag, sets the lock.
    if (!m_tagRead && !hasVersion)
    {
      hasVersion = true;
      version = f->rdInt16();
      return true;
    }
    lock = f->rdInt16() != 0;
    return true;
  default:
    return false;
  }
}
