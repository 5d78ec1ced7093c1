#pragma once
// The fields an attribute (ATTRIB) and an attribute definition (ATTDEF) add to their text: tag,
// prompt, flags (1 invisible, 2 constant, 4 verifiable, 8 preset), field length and position
// lock. Both classes hold one and file it the same way; the definition also writes its prompt
// to DXF, and their subclass markers differ.
#include "OdString.h"
#include "OdTypes.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

class OdDbAttributeFields
{
public:
  bool hasFlag(OdInt16 bit) const { return (flags & bit) != 0; }
  void setFlag(OdInt16 bit, bool on) { flags = static_cast<OdInt16>(on ? (flags | bit) : (flags & ~bit)); }

  void dwgOut(OdDbDwgFiler* f) const;
  void dwgIn(OdDbDwgFiler* f);
  // After the subclass marker: the prompt (when asked), tag, flags, field length, the text's
  // vertical mode (which DXF files keep here) and the lock.
  void dxfOut(OdDbDxfFiler* f, bool withPrompt, OdInt16 verticalMode) const;
  // True when the group code is one of the attribute's own (in its subclass, or anywhere in
  // R12 files, which have no subclass markers); group 74 goes to the vertical mode.
  bool dxfIn(OdDbDxfFiler* f, int code, OdInt16& verticalMode);

  OdString tag;
  OdString prompt;
  OdInt16 flags = 0;
  OdInt16 fieldLength = 0;
  bool lock = false;
  // The record's version (the first group 280 of R2010 and later files, before the tag): kept
  // and written back to files of those versions.
  bool hasVersion = false;
  OdInt16 version = 0;

private:
  bool m_tagRead = false;  // while reading: a 280 after the tag is the lock
};
