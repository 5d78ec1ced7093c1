/*
 * Stores a linetype's description, pattern length and dashes, and reads and writes them. In DWG
 * the dash count comes first and each dash follows with all its fields in a fixed order, which the
 * reader must mirror. In DXF a dash starts with its length, code 49, and the codes after it fill
 * in that latest dash. The pattern length is a value of its own: changing the dashes does not
 * recompute it, so callers set both.
 */
#include "OdDbLinetypeTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdError.h"

ODDB_DXF_DEFINE_MEMBERS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord, "LTYPE")

OdDbLinetypeTableRecord::OdDbLinetypeTableRecord() = default;

void OdDbLinetypeTableRecord::setComments(const OdString& text)
{
  assertWriteEnabled();
  m_comments = text;
}

void OdDbLinetypeTableRecord::setPatternLength(double length)
{
  assertWriteEnabled();
  m_patternLength = length;
}

// A negative count clears the pattern. Growing adds dashes of length 0 at the end, and shrinking
// drops the last ones; the rest keep their values.
void OdDbLinetypeTableRecord::setNumDashes(int count)
{
  assertWriteEnabled();
  m_dashes.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

double OdDbLinetypeTableRecord::dashLengthAt(int index) const
{
  if (index < 0 || index >= numDashes())
    throw OdError_InvalidIndex();
  return m_dashes[static_cast<size_t>(index)].length;
}

// The index is checked first, so a bad one throws before the write check and changes nothing.
void OdDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
  if (index < 0 || index >= numDashes())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(index)].length = length;
}

void OdDbLinetypeTableRecord::setDashes(const std::vector<Dash>& dashes)
{
  assertWriteEnabled();
  m_dashes = dashes;
}

void OdDbLinetypeTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbSymbolTableRecord::dwgOutFields(f);
  f->wrString(m_comments);
  f->wrDouble(m_patternLength);
  f->wrInt32(static_cast<OdInt32>(m_dashes.size()));
  for (const Dash& d : m_dashes)
  {
    f->wrDouble(d.length);
    f->wrInt16(d.complexType);
    f->wrInt16(d.shapeNumber);
    f->wrHardPointerId(d.style);
    f->wrDouble(d.scale);
    f->wrDouble(d.rotation);
    f->wrDouble(d.offsetX);
    f->wrDouble(d.offsetY);
    f->wrString(d.text);
  }
}

OdResult OdDbLinetypeTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbSymbolTableRecord::dwgInFields(f);
  m_comments = f->rdString();
  m_patternLength = f->rdDouble();
  OdInt32 n = f->rdInt32();
  // Has to come before the cast, which would turn -1 into an enormous size.
  if (n < 0)
    throw OdError(eDwgObjectImproperlyRead);
  // Replaces any earlier dashes, so reading into a used record leaves none of them behind.
  m_dashes.assign(static_cast<size_t>(n), Dash());
  for (Dash& d : m_dashes)
  {
    d.length = f->rdDouble();
    d.complexType = f->rdInt16();
    d.shapeNumber = f->rdInt16();
    d.style = f->rdHardPointerId();
    d.scale = f->rdDouble();
    d.rotation = f->rdDouble();
    d.offsetX = f->rdDouble();
    d.offsetY = f->rdDouble();
    d.text = f->rdString();
  }
  return eOk;
}

void OdDbLinetypeTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbSymbolTableRecord::dxfOutFields(f);
  f->wrString(3, m_comments);
  f->wrInt16(72, 65);
  f->wrInt16(73, static_cast<OdInt16>(m_dashes.size()));
  f->wrDouble(40, m_patternLength);
  for (const Dash& d : m_dashes)
  {
    f->wrDouble(49, d.length);
    f->wrInt16(74, d.complexType);
    // A plain dash is written as codes 49 and 74 only; the reader then leaves the other fields at
    // their defaults.
    if (d.complexType != 0)
    {
      f->wrInt16(75, d.shapeNumber);
      f->wrObjectId(340, d.style);
      f->wrDouble(46, d.scale);
      f->wrDouble(50, d.rotation);
      f->wrDouble(44, d.offsetX);
      f->wrDouble(45, d.offsetY);
      // Tests one bit, not the whole value: type 2 writes the text, type 4 does not.
      if (d.complexType & 2)
        f->wrString(9, d.text);
    }
  }
}

bool OdDbLinetypeTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  // Fetched anew for each field, because adding a dash may move the vector's storage and leave an
  // older pointer dangling.
  Dash* last = m_dashes.empty() ? nullptr : &m_dashes.back();
  switch (code)
  {
  case 3:
    m_comments = f->rdString();
    return true;
  case 72:
  // The count is read past, since each code 49 adds a dash by itself.
  case 73:
    return true;
  case 40:
    m_patternLength = f->rdDouble();
    return true;
  case 49:
    m_dashes.emplace_back();
    m_dashes.back().length = f->rdDouble();
    return true;
  case 74:
    // A dash field ahead of the first code 49 has no dash to go to and is reported as not handled;
    // the cases below do the same.
    if (!last)
      return false;
    last->complexType = f->rdInt16();
    return true;
  case 75:
    if (!last)
      return false;
    last->shapeNumber = f->rdInt16();
    return true;
  case 340:
    if (!last)
      return false;
    last->style = f->rdObjectId();
    return true;
  case 46:
    if (!last)
      return false;
    last->scale = f->rdDouble();
    return true;
  case 50:
    if (!last)
      return false;
    last->rotation = f->rdDouble();
    return true;
  case 44:
    if (!last)
      return false;
    last->offsetX = f->rdDouble();
    return true;
  case 45:
    if (!last)
      return false;
    last->offsetY = f->rdDouble();
    return true;
  case 9:
    if (!last)
      return false;
    last->text = f->rdString();
    return true;
  default:
    return OdDbSymbolTableRecord::dxfInField(f, code);
  }
}
